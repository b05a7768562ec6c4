// A gun purchase killed at any moment: the store holds the coins paid and
// the gun owned together, or neither. Hundreds of SIGKILLs, each landing at a
// random moment of a run of purchases on a real store file.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <random>
#include <thread>

#include "engine/core/log.h"
#include "engine/platform/key_value_store.h"
#include "state/app_state.h"

namespace fs = std::filesystem;

namespace {

constexpr int kStartCoins = 10000;
constexpr int kPrices[] = {0, 0, 100, 250, 500, 1000, 2000};  // by gun number

// Child: a "launch" that buys guns 2 to 6, one after the other. Tells the
// parent through `readyFd` once the store is open, so the kill lands among
// the purchases and not in start-up, and again when it has bought them all.
[[noreturn]] void buyEveryGun(const std::string& path, int readyFd) {
  eg::log::setQuiet(true);
  auto store = eg::KeyValueStore::open(path);
  AppState::resetForNewProcess();
  eg::KeyValueStore::setCurrent(store.get());
  AppState::LoadStoredProgress();
  const char ready = 1;
  if (write(readyFd, &ready, 1) != 1) _exit(1);
  for (int gun = 2; gun <= 6; ++gun) AppState::BuyGun(static_cast<GunTypes>(gun), kPrices[gun]);
  if (write(readyFd, &ready, 1) != 1) _exit(1);
  _exit(0);
}

struct Round {
  bool killed = false;
  int owned = 0;
  std::string fault;  // empty when coins and guns agree
};

// Kills the child `delay` after it is ready; with no delay, lets it finish
// and sets `took` to how long its purchases took.
Round killOneRun(const fs::path& dir, std::optional<std::chrono::microseconds> delay,
                 std::chrono::microseconds* took = nullptr) {
  const std::string path = (dir / "store.sqlite").string();
  fs::remove_all(dir);
  fs::create_directories(dir);
  eg::KeyValueStore::open(path)->setInt(AppState::key_coinCount, kStartCoins);
  int fds[2];
  if (pipe(fds) != 0) return {false, 0, "no pipe"};
  const pid_t child = fork();
  if (child == 0) {
    close(fds[0]);
    buyEveryGun(path, fds[1]);
  }
  close(fds[1]);
  char ready = 0;
  const bool started = read(fds[0], &ready, 1) == 1;
  const auto readyAt = std::chrono::steady_clock::now();
  if (delay) {
    std::this_thread::sleep_for(*delay);
    kill(child, SIGKILL);
  } else if (read(fds[0], &ready, 1) == 1 && took) {
    *took = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - readyAt);
  }
  close(fds[0]);
  int status = 0;
  waitpid(child, &status, 0);
  Round r;
  r.killed = WIFSIGNALED(status);
  if (!started) return {r.killed, 0, "the child never opened the store"};

  auto store = eg::KeyValueStore::open(path);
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
  // How long the five purchases take here, so the kills spread over them.
  std::chrono::microseconds run{0};
  ASSERT_EQ(killOneRun(dir, std::nullopt, &run).fault, "");

  std::mt19937 random(12345);
  std::uniform_int_distribution<long> delay(0, std::max<long>(run.count(), 1000));
  int kills = 0, killedMidway = 0;
  for (int round = 0; round < 300; ++round) {
    const Round r = killOneRun(dir, std::chrono::microseconds(delay(random)));
    ASSERT_EQ(r.fault, "") << "round " << round;
    kills += r.killed;
    killedMidway += r.killed && r.owned > 0 && r.owned < 5;
  }
  fs::remove_all(dir);
  // Enough kills must land among the purchases, or the test shows nothing.
  EXPECT_GT(kills, 100);
  EXPECT_GT(killedMidway, 30);
  std::printf("purchase kills: %d of 300 runs killed, %d between the first and last purchase\n",
              kills, killedMidway);
}
