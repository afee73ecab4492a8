// A list of handlers called in the order they were added, synchronously.
//
//   auto handle = button->onClick.AddListener([] { ... });
//   button->onClick.RemoveListener(handle);
//
// Copying a component that holds an event gives an empty event: templates are
// copied, and every copy binds its own handlers (in Start, usually).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace engine {

template <class... Args>
class Event {
 public:
  using Handler = std::function<void(Args...)>;
  /// Names one added handler; zero names none.
  using Handle = uint64_t;

  Event() = default;
  Event(const Event&) {}
  Event& operator=(const Event&) {
    RemoveAllListeners();
    return *this;
  }

  Handle AddListener(Handler handler) {
    if (!handler) return 0;
    auto entry = std::make_shared<Entry>();
    entry->handle = ++lastHandle_;
    entry->handler = std::move(handler);
    entries_.push_back(std::move(entry));
    return lastHandle_;
  }
  void RemoveListener(Handle handle) {
    for (size_t i = 0; i < entries_.size(); ++i)
      if (entries_[i]->handle == handle) {
        entries_[i]->removed = true;
        entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(i));
        return;
      }
  }
  void RemoveAllListeners() {
    for (auto& e : entries_) e->removed = true;
    entries_.clear();
  }
  size_t ListenerCount() const { return entries_.size(); }

  /// Calls every handler; a handler removed by an earlier one in the same call is skipped,
  /// one added during the call waits for the next.
  void Invoke(Args... args) const {
    const auto snapshot = entries_;
    for (const auto& e : snapshot)
      if (!e->removed) e->handler(args...);
  }

 private:
  struct Entry {
    Handle handle = 0;
    Handler handler;
    bool removed = false;
  };
  std::vector<std::shared_ptr<Entry>> entries_;
  Handle lastHandle_ = 0;
};

}  // namespace engine
