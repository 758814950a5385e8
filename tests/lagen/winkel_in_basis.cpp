// Must not link: a program of the base layer that uses the store.
#include "toepassing/accountRecord.h"

int main() {
    AccountRecord record;
    return record.isGeldig() ? 0 : 1;
}
