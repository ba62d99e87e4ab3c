#pragma once

// A scope that groups layer changes. Layer changes never animate implicitly here, so
// a transaction is needed only to learn when a group of animations is over: the completion runs once
// every animation added while the scope was open has stopped (finished, removed or replaced), or soon
// after the scope closes when none was added. Transactions nest; each one counts what was added within it.

#include <functional>
#include <memory>
#include <vector>

namespace pelm {

namespace detail {
struct CompletionGroup {
    int pending = 0;
    bool committed = false;
    std::function<void()> completion;

    void retain() { ++pending; }
    void release();  // one of its animations stopped
    void commit();
};

// The groups of the open transactions, made now where missing: a new animation counts in each.
std::vector<std::shared_ptr<CompletionGroup>> openCompletionGroups();
}  // namespace detail

class Transaction {
  public:
    Transaction();
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    // Runs on the main thread, from the clock, never inside a layer call.
    void setCompletion(std::function<void()> completion);

  private:
    friend std::vector<std::shared_ptr<detail::CompletionGroup>> detail::openCompletionGroups();
    std::shared_ptr<detail::CompletionGroup> group_;  // made when first needed
};

}  // namespace pelm
