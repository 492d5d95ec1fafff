// The component a library's callbacks work for. The callbacks carry none, so
// the one running is kept here for as long as its run lasts (one library run
// at a time per process).
#pragma once

namespace archive {

template <class Component>
class RunningComponent {
 public:
  explicit RunningComponent(Component* run) { current_ = run; }
  ~RunningComponent() { current_ = nullptr; }
  RunningComponent(const RunningComponent&) = delete;
  RunningComponent& operator=(const RunningComponent&) = delete;
  // Null outside a run.
  static Component* Current() { return current_; }

 private:
  static inline Component* current_ = nullptr;
};

}  // namespace archive
