// A decrypted account that lives only inside one command: its secret
// fields, and its remarks when they were encrypted, are overwritten when
// the holder goes.
#pragma once

#include "toepassing/accountRecord.h"
#include "desktop/support/geheim.h"

namespace sorvekvenster {

struct GeheimAccount {
    AccountRecord account;
    GeheimAccount() = default;
    explicit GeheimAccount(const AccountRecord& a) : account(a) {}
    GeheimAccount(const GeheimAccount&) = delete;
    GeheimAccount& operator=(const GeheimAccount&) = delete;
    ~GeheimAccount() {
        for (size_t i = 0; i < account.sleutelvelden.GetCount(); ++i) Geheim::wisTekst(account.sleutelvelden[i]);
        if (account.isCommentaarVersleuteld()) Geheim::wisTekst(account.commentaar);
    }
};

}  // namespace sorvekvenster
