// The queue on its own, with real threads posting; this file also runs under ThreadSanitizer.
#include "engine/thread/MainThreadQueue.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <limits>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "engine/log/Log.h"

using engine::MainThreadQueue;

namespace {

using Names = std::vector<std::string>;

struct Post {
  std::string name;
  std::optional<double> due;  // none: untimed
};

// drainTimes and ranPerDrain run in parallel and must have equal lengths: entry i lists what the
// drain at time i ran by itself, not the total so far. An empty list means that drain must run
// nothing.
struct OrderCase {
  const char* title;
  std::vector<Post> posts;
  std::vector<double> drainTimes;
  std::vector<Names> ranPerDrain;
};

TEST(MainThreadQueueTest, RunsWhatIsDueUntimedFirstThenByDueTime) {
  const double inf = std::numeric_limits<double>::infinity();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // Posting order differs from the expected order wherever sorting matters. In the third case t2
  // is posted first but runs last, because both untimed items go ahead and t1a and t1b are due at
  // 0.1, before its 0.2; those two tie and keep their posting order.
  const std::vector<OrderCase> cases = {
      {"untimed in posting order", {{"a", {}}, {"b", {}}, {"c", {}}}, {0}, {{"a", "b", "c"}}},
      {"timed wait for their time",
       {{"late", 2.0}, {"early", 1.0}},
       {0.5, 1.0, 1.5, 2.5},
       {{}, {"early"}, {}, {"late"}}},
      {"untimed before timed, timed by due time then posting order",
       {{"t2", 0.2}, {"u1", {}}, {"t1a", 0.1}, {"t1b", 0.1}, {"u2", {}}},
       {1.0},
       {{"u1", "u2", "t1a", "t1b", "t2"}}},
      {"a due time in the past runs at once", {{"past", -5.0}}, {0}, {{"past"}}},
      {"a due time that is not a number runs as soon as possible",
       {{"t", 1.0}, {"nan", nan}},
       {1.0},
       {{"nan", "t"}}},
      {"an infinite due time never comes", {{"never", inf}, {"now", 0.0}}, {0, 1e300}, {{"now"}, {}}},
  };
  for (const OrderCase& c : cases) {
    SCOPED_TRACE(c.title);
    MainThreadQueue queue;
    Names ran;
    for (const Post& p : c.posts) {
      // The name is copied into the item because the item runs later, in Drain; ran is shared by
      // reference so that every item adds to the same list.
      auto item = [&ran, name = p.name] { ran.push_back(name); };
      if (p.due)
        queue.PostAt(*p.due, item);
      else
        queue.Post(item);
    }
    for (size_t i = 0; i < c.drainTimes.size(); ++i) {
      ran.clear();
      queue.Drain(c.drainTimes[i]);
      EXPECT_EQ(ran, c.ranPerDrain[i]) << "drain " << i << " at " << c.drainTimes[i];
    }
  }
}

TEST(MainThreadQueueTest, ItemsPostedDuringADrainWaitForTheNextOne) {
  MainThreadQueue queue;
  Names ran;
  // Allows three runs: the first two post the item again, and the third brings the count to 0 and
  // does not.
  int again = 3;
  std::function<void()> repost = [&] {
    ran.push_back("repost");
    if (--again > 0) queue.Post(repost);
  };
  queue.Post(repost);
  queue.Post([&] {
    ran.push_back("timed-now");
    queue.PostAt(0.0, [&] { ran.push_back("timed-inner"); });  // already due, still next drain
  });
  // Counts the two items that were waiting when the drain began, not the two they posted. Without
  // that limit, an item that reposts itself could keep a single drain from ending.
  EXPECT_EQ(queue.Drain(0.0), 2u);
  EXPECT_EQ(ran, (Names{"repost", "timed-now"}));
  ran.clear();
  queue.Drain(0.0);
  EXPECT_EQ(ran, (Names{"repost", "timed-inner"}));
  ran.clear();
  // The third run is the last, so the fourth drain finds nothing and the list holds a single
  // "repost".
  queue.Drain(0.0);
  queue.Drain(0.0);
  EXPECT_EQ(ran, (Names{"repost"})) << "an item that posts itself runs once a drain, and stops when it stops";
}

TEST(MainThreadQueueTest, AThrowingItemIsLoggedAndTheOthersStillRun) {
  engine::ScopedLogCapture log;
  MainThreadQueue queue;
  Names ran;
  queue.Post([&] { ran.push_back("before"); });
  queue.Post([] { throw std::runtime_error("the download was truncated"); });
  // An int is not a std::exception, so a handler for that type alone would let it escape the drain
  // and take "after" with it.
  queue.Post([] { throw 42; });
  queue.Post([&] { ran.push_back("after"); });
  queue.Drain(0.0);
  EXPECT_EQ(ran, (Names{"before", "after"}));
  EXPECT_TRUE(log->Contains(engine::LogSeverity::Error, "the download was truncated"));
  EXPECT_TRUE(log->Contains(engine::LogSeverity::Error, "not an exception"));
}

TEST(MainThreadQueueTest, ANestedDrainRunsNothing) {
  MainThreadQueue queue;
  Names ran;
  queue.Post([&] {
    ran.push_back("outer");
    // Returns 0 although "second" is still waiting. The outer drain goes on to run it, once and in
    // its turn.
    EXPECT_EQ(queue.Drain(0.0), 0u);
  });
  queue.Post([&] { ran.push_back("second"); });
  queue.Drain(0.0);
  EXPECT_EQ(ran, (Names{"outer", "second"}));
}

TEST(MainThreadQueueTest, CloseDropsPendingItemsAndLaterPosts) {
  MainThreadQueue queue;
  auto token = std::make_shared<int>(0);
  bool ran = false;
  queue.Post([token, &ran] { ran = true; });
  queue.PostAt(5.0, [token, &ran] { ran = true; });
  // One reference here and one in each queued item. Counting them shows whether Close destroys the
  // items or merely stops running them, which would keep what they captured alive.
  EXPECT_EQ(token.use_count(), 3);
  queue.Close();
  EXPECT_EQ(token.use_count(), 1) << "the dropped items are destroyed at Close";
  queue.Post([&ran] { ran = true; });
  EXPECT_EQ(queue.PendingCount(), 0u);
  // Time 10 is past the 5.0 of the timed item, so it would run here if Close had left it behind.
  EXPECT_EQ(queue.Drain(10.0), 0u);
  EXPECT_FALSE(ran);
  EXPECT_TRUE(queue.IsClosed());
}

TEST(MainThreadQueueTest, AnItemThatClosesTheQueueEndsTheDrain) {
  MainThreadQueue queue;
  Names ran;
  queue.Post([&] {
    ran.push_back("closer");
    queue.Close();
  });
  queue.Post([&] { ran.push_back("dropped"); });
  // Only the closer counts; the item behind it was already waiting when this drain began, yet it
  // is dropped.
  EXPECT_EQ(queue.Drain(0.0), 1u);
  EXPECT_EQ(ran, (Names{"closer"}));
}

// Several threads post while the main thread drains: every item runs once, on the draining thread,
// and each thread's untimed items keep their order.
TEST(MainThreadQueueTest, PostsFromManyThreadsRunOnceEachInTheirOrder) {
  constexpr int kThreads = 4;
  constexpr int kPerThread = 2000;
  MainThreadQueue queue;
  // Sized before the producers start and never resized, so it needs no lock.
  std::vector<std::vector<int>> seen(kThreads);  // touched only by the draining thread
  std::atomic<int> timedRan{0};
  std::atomic<int> finished{0};
  const std::thread::id mainId = std::this_thread::get_id();
  std::atomic<bool> offMain{false};
  std::vector<std::thread> producers;
  for (int t = 0; t < kThreads; ++t) {
    producers.emplace_back([&, t] {
      for (int i = 0; i < kPerThread; ++i) {
        queue.Post([&, t, i] {
          if (std::this_thread::get_id() != mainId) offMain = true;
          seen[t].push_back(i);
        });
        // Every tenth i posts one, so each thread adds 200 and the four together 800.
        if (i % 10 == 0) queue.PostAt(0.5, [&] { ++timedRan; });
      }
      ++finished;
    });
  }
  double now = 0.0;
  // A producer raises finished after its last post. Once all four have, nothing new can arrive, so
  // a count of 0 read after that is final.
  while (finished.load() < kThreads || queue.PendingCount() > 0) {
    queue.Drain(now);
    now += 0.001;
  }
  for (auto& p : producers) p.join();
  // Past the 0.5 due time, so a timed item still queued would run before the totals are checked.
  queue.Drain(1.0);
  EXPECT_FALSE(offMain.load());
  EXPECT_EQ(timedRan.load(), kThreads * kPerThread / 10);
  for (int t = 0; t < kThreads; ++t) {
    ASSERT_EQ(seen[t].size(), static_cast<size_t>(kPerThread)) << "thread " << t;
    for (int i = 0; i < kPerThread; ++i) ASSERT_EQ(seen[t][i], i) << "thread " << t;
  }
}

// A worker that outlives its engine keeps posting into the closed queue without harm.
TEST(MainThreadQueueTest, AWorkerMayPostWhileTheQueueCloses) {
  // The worker holds its own reference, so the queue outlives whichever side lets go first.
  auto queue = std::make_shared<MainThreadQueue>();
  std::atomic<bool> stop{false};
  std::atomic<int> posted{0};
  std::thread worker([queue, &stop, &posted] {
    while (!stop.load()) {
      queue->Post([] {});
      ++posted;
    }
  });
  while (posted.load() < 100) queue->Drain(0.0);
  queue->Close();
  // Read after Close, so of the next 100 posts at least 99 began on a closed queue. Reaching that
  // number shows such posts return instead of blocking or throwing.
  const int atClose = posted.load();
  while (posted.load() < atClose + 100) std::this_thread::yield();
  // Must come before join, since the worker loops until it sees the flag.
  stop = true;
  worker.join();
  EXPECT_EQ(queue->PendingCount(), 0u);
}

}  // namespace
