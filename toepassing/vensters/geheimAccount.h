// A decrypted account that lives only inside one command: its secret
// fields, and its remarks when they were encrypted, are overwritten when
// the holder goes.
#pragma once

#include "desktop/support/geheim.h"
#include "toepassing/accountRecord.h"

namespace sorvekvenster {

struct GeheimAccount {
    AccountRecord account;
    GeheimAccount() = default;
    explicit GeheimAccount(const AccountRecord& a) : account(a) {}
    GeheimAccount(const GeheimAccount&) = delete;
    GeheimAccount& operator=(const GeheimAccount&) = delete;
    ~GeheimAccount() { account.wisGeheimeVelden(); }
};

}  // namespace sorvekvenster
