#pragma once

// Who hears that what a widget shows changed: the views of the screen.
#include <cstdint>
#include <functional>

class eWidget;

namespace standin {

// Widget code calls this whenever what a widget shows changes, before and
// after a change of its place. Changes inside windows that are not shown
// pass unheard.
void widgetChanged(const eWidget* widget);

using ChangeListener = std::function<void(const eWidget& widget)>;

// Owns one listener; destroying or resetting it ends its listening.
class ChangeWatch {
 public:
  ChangeWatch() = default;
  ChangeWatch(ChangeWatch&& other) noexcept : id(other.id) { other.id = 0; }
  ChangeWatch& operator=(ChangeWatch&& other) noexcept;
  ChangeWatch(const ChangeWatch&) = delete;
  ChangeWatch& operator=(const ChangeWatch&) = delete;
  ~ChangeWatch() { reset(); }

  void reset();

 private:
  friend ChangeWatch watchChanges(ChangeListener listener);
  explicit ChangeWatch(std::uint64_t id) : id(id) {}
  std::uint64_t id = 0;
};

// Each view of the screen listens on its own.
[[nodiscard]] ChangeWatch watchChanges(ChangeListener listener);

}  // namespace standin
