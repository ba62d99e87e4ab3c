#pragma once

// Values that tell who watches them when they change. A watcher names an owner: when the owner is
// destroyed its callbacks go with it, so a view never hears of a value after it is gone, and a value
// that dies first leaves nothing behind in its watchers.

#include <QObject>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

namespace pelm {

class Observable {
  public:
    Observable() = default;
    Observable(const Observable&) = delete;
    Observable& operator=(const Observable&) = delete;
    ~Observable();

    // Calls `callback` after each change until `owner` is destroyed. Watching changes nothing, so a
    // watcher needs no write access.
    void onChange(const QObject* owner, std::function<void()> callback) const;
    std::size_t watcherCount() const;

  protected:
    void notify();

  private:
    struct Watcher;
    void forget(const Watcher* watcher) const;
    mutable std::vector<std::shared_ptr<Watcher>> watchers_;
};

// One value and its watchers. `set` tells them only when the value really changes.
template <class T>
class Published : public Observable {
  public:
    Published() = default;
    explicit Published(T initial) : value_(std::move(initial)) {}

    const T& value() const { return value_; }
    const T& operator()() const { return value_; }

    // Returns whether the value changed.
    bool set(T value) {
        if (value_ == value) return false;
        value_ = std::move(value);
        notify();
        return true;
    }
    // Takes the value and tells the watchers even when it is the same.
    void publish(T value) {
        value_ = std::move(value);
        notify();
    }

  private:
    T value_{};
};

// What a control shows: a constant, a published value, or a reading made of several published values
// with the sources whose changes may change it.
template <class T>
class Watch {
  public:
    Watch() : read_([] { return T{}; }) {}
    template <class U, std::enable_if_t<std::is_convertible_v<U, T>, int> = 0>
    Watch(U constant) : read_([value = T(std::move(constant))] { return value; }) {}
    Watch(const Published<T>& source) : read_([&source] { return source.value(); }), sources_{&source} {}
    Watch(std::function<T()> read, std::vector<const Observable*> sources)
        : read_(std::move(read)), sources_(std::move(sources)) {}

    T operator()() const { return read_(); }
    bool isConstant() const { return sources_.empty(); }
    const std::vector<const Observable*>& sources() const { return sources_; }

    // Calls `callback` after a change of any source, until `owner` is destroyed.
    void onChange(const QObject* owner, const std::function<void()>& callback) const {
        for (const auto* source : sources_) source->onChange(owner, callback);
    }
    // Calls `apply` with the reading now and after every change.
    void bind(const QObject* owner, std::function<void(const T&)> apply) const {
        apply(read_());
        onChange(owner, [read = read_, apply] { apply(read()); });
    }

  private:
    std::function<T()> read_;
    std::vector<const Observable*> sources_;
};

// A reading of published values: computed([&] { return model.actions().empty(); }, model.actions).
template <class F, class... Sources>
auto computed(F read, const Sources&... sources) {
    using T = std::decay_t<std::invoke_result_t<F>>;
    return Watch<T>(std::function<T()>(std::move(read)),
                    std::vector<const Observable*>{static_cast<const Observable*>(&sources)...});
}

}  // namespace pelm
