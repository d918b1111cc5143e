#pragma once
// The calendar clock: seconds since the Unix epoch, as the machine's clock tells them. Unlike the
// real clock it can jump and run backwards (the player sets the machine's time), so whatever
// compares two readings must expect that. Injectable (EngineOptions::wallClock), so a test can move
// it by hours between two runs.
namespace engine {

class IWallClock {
 public:
  virtual ~IWallClock() = default;
  [[nodiscard]] virtual double SecondsSinceEpoch() const = 0;
};

class SystemWallClock final : public IWallClock {
 public:
  [[nodiscard]] double SecondsSinceEpoch() const override;
};

// Shows what it is set to; moves only when told, either way.
class ManualWallClock final : public IWallClock {
 public:
  explicit ManualWallClock(double seconds) : _seconds(seconds) {}
  [[nodiscard]] double SecondsSinceEpoch() const override { return _seconds; }
  void Set(double seconds) { _seconds = seconds; }
  void Advance(double seconds) { _seconds += seconds; }

 private:
  double _seconds;
};

}  // namespace engine
