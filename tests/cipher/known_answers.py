#!/usr/bin/env python3
"""Independent reference for the encrypted text block.

Builds blocks with Python's hashlib/hmac, `openssl enc -K -iv` for AES-256
and Camellia-256 in CBC mode, and a small Threefish-512 written here from the
Skein 1.3 paper (checked against its all-zero test vector). The known-answer
blocks in cipher_known_answer_test.cpp were produced by this script:

    python3 tests/cipher/known_answers.py
"""
import base64
import hashlib
import hmac
import subprocess

# --- Threefish-512 (tweak 0), Skein 1.3 -------------------------------------
M64 = (1 << 64) - 1
ROT = [(46, 36, 19, 37), (33, 27, 14, 42), (17, 49, 36, 39), (44, 9, 54, 56),
       (39, 30, 34, 24), (13, 50, 10, 17), (25, 29, 39, 43), (8, 35, 56, 22)]
PERM = [2, 1, 4, 7, 6, 5, 0, 3]
C240 = 0x1BD11BDAA9FC1A22


def threefish512_block(key: bytes, block: bytes) -> bytes:
    k = [int.from_bytes(key[8 * i:8 * i + 8], 'little') for i in range(8)]
    k8 = C240
    for w in k:
        k8 ^= w
    k.append(k8)
    t = [0, 0, 0]

    def subkey(s):
        sk = [k[(s + i) % 9] for i in range(8)]
        sk[5] = (sk[5] + t[s % 3]) & M64
        sk[6] = (sk[6] + t[(s + 1) % 3]) & M64
        sk[7] = (sk[7] + s) & M64
        return sk

    v = [int.from_bytes(block[8 * i:8 * i + 8], 'little') for i in range(8)]
    for d in range(72):
        if d % 4 == 0:
            sk = subkey(d // 4)
            v = [(a + b) & M64 for a, b in zip(v, sk)]
        e = []
        for j in range(4):
            x0, x1 = v[2 * j], v[2 * j + 1]
            y0 = (x0 + x1) & M64
            r = ROT[d % 8][j]
            y1 = (((x1 << r) | (x1 >> (64 - r))) & M64) ^ y0
            e += [y0, y1]
        v = [e[PERM[i]] for i in range(8)]
    sk = subkey(18)
    v = [(a + b) & M64 for a, b in zip(v, sk)]
    return b''.join(w.to_bytes(8, 'little') for w in v)


def threefish512_cbc(key: bytes, iv: bytes, data: bytes) -> bytes:
    out, prev = b'', iv
    for i in range(0, len(data), 64):
        blk = bytes(a ^ b for a, b in zip(data[i:i + 64], prev))
        prev = threefish512_block(key, blk)
        out += prev
    return out


def check_threefish():
    zero = threefish512_block(bytes(64), bytes(64))
    assert zero.hex().upper().startswith('B1A2BBC6EF6025BC40EB3822161F36E3'), zero.hex()


# --- the block ---------------------------------------------------------------
METHODS = {  # version index: cipher, tag, key length, block size, rules
    0: ('AES-256', 'EV-1', 32, 16, 'ev1'),
    1: ('Threefish-512', 'EV-2', 64, 64, 'ev2'),
    2: ('Camellia-256', 'EV-3', 32, 16, 'ev2'),
}


def derive(rules, label, passphrase, salt, length):
    pw = label + passphrase
    if rules == 'ev1':
        return hashlib.pbkdf2_hmac('sha1', pw, salt, 8192, length)
    return hashlib.pbkdf2_hmac('sha256', pw, salt, 16384, length)


def pkcs7(data, bs):
    n = bs - len(data) % bs
    return data + bytes([n]) * n


def cbc(cipher, key, iv, data):
    if cipher == 'Threefish-512':
        return threefish512_cbc(key, iv, pkcs7(data, 64))
    name = {'AES-256': 'aes-256-cbc', 'Camellia-256': 'camellia-256-cbc'}[cipher]
    return subprocess.run(['openssl', 'enc', '-' + name, '-K', key.hex(), '-iv', iv.hex()],
                          input=data, capture_output=True, check=True).stdout


def block(index, passphrase: bytes, plaintext: bytes, salt: bytes) -> str:
    cipher, tag, klen, bs, rules = METHODS[index]
    key = derive(rules, b'BLK', passphrase, salt, klen)
    iv = derive(rules, b'IVL', passphrase, salt, bs)
    mackey = derive(rules, b'MAC', passphrase, salt, 16)
    mac = hmac.new(mackey, plaintext, 'sha1' if rules == 'ev1' else 'sha512').digest()
    ct = base64.b64encode(cbc(cipher, key, iv, plaintext)).decode()
    lines = [cipher, base64.b64encode(salt).decode(), tag, base64.b64encode(mac).decode()]
    lines += [ct[i:i + 72] for i in range(0, len(ct), 72)]
    return '\n'.join(lines) + '\n\n'


def c_literal(s):
    return '\n'.join('        "' + line + '\\n"' for line in s.split('\n')[:-1])


if __name__ == '__main__':
    check_threefish()
    salt = bytes(range(16))
    # Pass phrase and plaintext in Windows-1252: e acute, euro sign.
    passphrase = 'Wachtwoord-é€'.encode('cp1252')
    texts = {'abc': b'abc', 'multiline': 'Regel één\nRegel 2 €\n'.encode('cp1252'),
             'long': bytes(range(32, 127)) * 3}
    for index in (0, 1, 2):
        for name, text in texts.items():
            print(f'// index {index}, {name}')
            print(c_literal(block(index, passphrase, text, salt)))
