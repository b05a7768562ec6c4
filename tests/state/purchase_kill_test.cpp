// A gun purchase killed at any moment: the store holds the coins paid and
// the gun owned together, or neither. Hundreds of SIGKILLs, each landing at a
// random moment of a run of purchases on a real store file.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <random>
#include <set>
#include <thread>

#include "engine/core/log.h"
#include "engine/platform/key_value_store.h"
#include "state/app_state.h"

namespace fs = std::filesystem;
using std::chrono::microseconds;

namespace {

constexpr int kStartCoins = 10000;
constexpr int kPrices[] = {0, 0, 100, 250, 500, 1000, 2000};  // by gun number

// Child: a "launch" that buys guns 2 to 6, one after the other, telling the
// parent on `reportFd` when the store is open and after each purchase; then
// it waits to be killed.
[[noreturn]] void buyEveryGun(const std::string& path, int reportFd) {
  eg::log::setQuiet(true);
  auto store = eg::KeyValueStore::open(path);
  AppState::resetForNewProcess();
  eg::KeyValueStore::setCurrent(store.get());
  AppState::LoadStoredProgress();
  const char tick = 1;
  if (write(reportFd, &tick, 1) != 1) _exit(1);
  for (int gun = 2; gun <= 6; ++gun) {
    AppState::BuyGun(static_cast<GunTypes>(gun), kPrices[gun]);
    if (write(reportFd, &tick, 1) != 1) _exit(1);
  }
  for (;;) pause();
}

struct Round {
  int owned = 0;
  std::string fault;  // empty when coins and guns agree
};

// Kills the child `delay` after its `purchasesDone`-th report.
Round killDuringPurchases(const fs::path& dir, int purchasesDone, microseconds delay) {
  const std::string path = (dir / "store.sqlite").string();
  fs::remove_all(dir);
  fs::create_directories(dir);
  eg::KeyValueStore::open(path)->setInt(AppState::key_coinCount, kStartCoins);
  int fds[2];
  if (pipe(fds) != 0) return {0, "no pipe"};
  const pid_t child = fork();
  if (child == 0) {
    close(fds[0]);
    buyEveryGun(path, fds[1]);
  }
  close(fds[1]);
  char tick = 0;
  bool reported = true;
  for (int i = 0; i <= purchasesDone && reported; ++i) reported = read(fds[0], &tick, 1) == 1;
  std::this_thread::sleep_for(delay);
  kill(child, SIGKILL);
  close(fds[0]);
  waitpid(child, nullptr, 0);
  if (!reported) return {0, "the child stopped reporting"};

  auto store = eg::KeyValueStore::open(path);
  Round r;
  int paid = 0;
  for (int gun = 2; gun <= 6; ++gun)
    if (store->getInt(AppState::key_guns + std::to_string(gun)) > 0) {
      ++r.owned;
      paid += kPrices[gun];
    }
  const int coins = store->getInt(AppState::key_coinCount);
  if (coins + paid != kStartCoins)
    r.fault = std::to_string(coins) + " coins left with " + std::to_string(r.owned) + " guns owned";
  return r;
}

}  // namespace

TEST(GunPurchase, AKillNeverLeavesAGunPaidForAndNotOwned) {
  const fs::path dir = fs::temp_directory_path() / ("eg-purchase-kill-" + std::to_string(getpid()));
  // How long one purchase takes here, so a kill falls anywhere within the next.
  const auto start = std::chrono::steady_clock::now();
  ASSERT_EQ(killDuringPurchases(dir, 5, microseconds(0)).fault, "");
  const auto perPurchase = std::chrono::duration_cast<microseconds>(std::chrono::steady_clock::now() - start) / 8;

  std::mt19937 random(12345);
  std::uniform_int_distribution<int> done(0, 4);
  std::uniform_int_distribution<long> delay(0, std::max<long>(perPurchase.count(), 200));
  std::set<int> ownedAtKill;
  int midway = 0;
  for (int round = 0; round < 300; ++round) {
    const Round r = killDuringPurchases(dir, done(random), microseconds(delay(random)));
    ASSERT_EQ(r.fault, "") << "round " << round;
    ownedAtKill.insert(r.owned);
    midway += r.owned > 0 && r.owned < 5;
  }
  fs::remove_all(dir);
  // The kills must have landed all over the purchases, or the test shows
  // nothing. (A busy machine stretches the delays, so this asks little.)
  EXPECT_GE(ownedAtKill.size(), 3u);
  EXPECT_GE(midway, 20);
  std::printf("purchase kills: 300, %d with some guns bought and some not\n", midway);
}
