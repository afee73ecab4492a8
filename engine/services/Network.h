// Whether the internet can be reached. The desktop backend assumes it can,
// unless the game runs offline (--offline), which is how tests reach the
// no-network paths.
#pragma once

namespace engine {

class NetworkService {
 public:
  virtual ~NetworkService() = default;
  virtual bool IsReachable() const = 0;
  /// Offline: as if there were no network at all.
  virtual void SetOffline(bool offline) = 0;
};

class DesktopNetwork final : public NetworkService {
 public:
  explicit DesktopNetwork(bool offline) : offline_(offline) {}
  bool IsReachable() const override { return !offline_; }
  void SetOffline(bool offline) override;

 private:
  bool offline_ = false;
};

}  // namespace engine
