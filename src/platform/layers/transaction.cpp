/*
 * Tracks open transactions in a shared list and gives each a completion group on demand. The
 * completion is queued on the clock once the scope has closed and the pending count is zero,
 * whichever comes last.
 */
#include "platform/layers/transaction.h"

#include "platform/clock.h"

namespace pelm {

namespace {
std::vector<Transaction*>& openTransactions() {
    static std::vector<Transaction*> open;
    return open;
}
}  // namespace

namespace detail {

void CompletionGroup::release() {
    if (--pending == 0 && committed && completion) {
        Clock::shared().after(0, nullptr, std::move(completion));
        // A moved-from function has an unspecified state, so it is cleared to keep the completion
        // from being queued twice.
        completion = nullptr;
    }
}

void CompletionGroup::commit() {
    committed = true;
    if (pending == 0 && completion) {
        Clock::shared().after(0, nullptr, std::move(completion));
        completion = nullptr;
    }
}

std::vector<std::shared_ptr<CompletionGroup>> openCompletionGroups() {
    std::vector<std::shared_ptr<CompletionGroup>> groups;
    for (Transaction* transaction : openTransactions()) {
        if (!transaction->group_) transaction->group_ = std::make_shared<CompletionGroup>();
        // Shared ownership lets a group outlive its transaction while animations still count in
        // it.
        groups.push_back(transaction->group_);
    }
    return groups;
}

}  // namespace detail

Transaction::Transaction() {
    openTransactions().push_back(this);
}

Transaction::~Transaction() {
    auto& open = openTransactions();
    // Removed by value, so scopes need not close in reverse order.
    std::erase(open, this);
    if (group_) group_->commit();
}

void Transaction::setCompletion(std::function<void()> completion) {
    if (!group_) group_ = std::make_shared<detail::CompletionGroup>();
    group_->completion = std::move(completion);
}

}  // namespace pelm
