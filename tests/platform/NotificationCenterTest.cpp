/*
 * Exercises NotificationCenter, where each observation pairs an optional name filter and an
 * optional sender filter with a callback, and post calls every matching observation in the order
 * they were added. The fixture's observe helper gives each callback a label that it appends to
 * log, so each test states what it expects as a sequence of labels. Later tests cover removal by
 * token and by observer identity, and the reentrant cases: removal, self-removal and addition from
 * inside a callback, nested posts, and a Delivery from beginPost that is stepped, peeked, skipped
 * and resumed across other posts.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/NotificationCenter.h"

using namespace platform;

namespace {

// Observer and sender identities; only their addresses matter.
const int kSenderA = 0, kSenderB = 0, kObserver1 = 0, kObserver2 = 0;

class NotificationCenterTest : public ::testing::Test {
 protected:
  // Adds an observation that appends its label to the log.
  ObservationToken observe(const void* observer, std::optional<std::string> name, const void* sender,
                           std::string label) {
    // The label is captured by value, so each callback logs its own label after observe has
    // returned; the returned token is what removeObserver(token) takes later.
    return center.addObserver(observer, std::move(name), sender,
                              [this, label](const Notification&) { log.push_back(label); });
  }

  NotificationCenter center;
  // Shared by every callback in a test; tests clear it between posts when each post is checked on
  // its own.
  std::vector<std::string> log;
};

// A nullopt name matches every name and a null sender matches every sender, but the observation
// bound to kSenderA is skipped when the post names kSenderB or no sender. For "y" from kSenderA
// only "all" and "y-any" pass, still in the order they were added.
TEST_F(NotificationCenterTest, DeliversInAdditionOrderFilteredByNameAndSender) {
  observe(&kObserver1, "x", nullptr, "x-any");
  observe(&kObserver1, std::nullopt, nullptr, "all");
  observe(&kObserver2, "x", &kSenderA, "x-from-A");
  observe(&kObserver2, "y", nullptr, "y-any");

  struct Case {
    const char* name;
    const void* sender;
    std::vector<std::string> expected;
  } cases[] = {
      {"x", &kSenderA, {"x-any", "all", "x-from-A"}},
      {"x", &kSenderB, {"x-any", "all"}},
      {"x", nullptr, {"x-any", "all"}},
      {"y", &kSenderA, {"all", "y-any"}},
      {"z", nullptr, {"all"}},
  };
  for (const auto& c : cases) {
    log.clear();
    // Posting with a null sender does not reach observations bound to a particular sender, as the
    // third case shows.
    center.post(c.name, c.sender);
    // Streaming the name labels which case failed, since all cases share one test.
    EXPECT_EQ(log, c.expected) << c.name;
  }
}

TEST_F(NotificationCenterTest, PassesNameSenderAndUserInformation) {
  Notification seen;
  // A null observer identity is accepted; the callback copies the whole Notification so its fields
  // can be checked after post returns.
  center.addObserver(nullptr, "Fold", nullptr, [&](const Notification& n) { seen = n; });
  center.post("Fold", &kSenderA, Dictionary{{"Paramater", Value("True")}});
  EXPECT_EQ(seen.name, "Fold");
  EXPECT_EQ(seen.object, &kSenderA);
  EXPECT_EQ(seen.userInfo, (Dictionary{{"Paramater", Value("True")}}));
}

TEST_F(NotificationCenterTest, RemovesByTokenOrByObserverNarrowedByNameAndSender) {
  auto token = observe(&kObserver1, "x", nullptr, "token");
  observe(&kObserver2, "x", nullptr, "o2-x");
  observe(&kObserver2, "y", nullptr, "o2-y");
  observe(&kObserver2, "x", &kSenderA, "o2-x-from-A");
  observe(&kObserver1, "x", nullptr, "o1-x");

  // Removing the same token again and removing a default-constructed token both leave the other
  // four observations in place.
  center.removeObserver(token);
  center.removeObserver(token);  // twice is harmless
  center.removeObserver(ObservationToken{});
  // Narrowing by sender matches that exact sender: o2-x, whose sender is null, survives, so the
  // post from kSenderA still reaches it.
  center.removeObserver(&kObserver2, "x", &kSenderA);
  center.post("x", &kSenderA);
  EXPECT_EQ(log, (std::vector<std::string>{"o2-x", "o1-x"}));

  log.clear();
  // Narrowed by name alone, only o2-y goes; the "y" post then reaches nobody, while the "x" post
  // gives the same two labels as before.
  center.removeObserver(&kObserver2, "y");
  center.post("x");
  center.post("y");
  EXPECT_EQ(log, (std::vector<std::string>{"o2-x", "o1-x"}));

  center.removeObserver(&kObserver2);
  center.removeObserver(&kObserver1);
  // Removing by identity with no name or sender drops every remaining observation of that
  // observer, so none is left.
  EXPECT_EQ(center.observationCount(), 0u);
}

// The first callback removes "second" by token and "by-identity" through its observer; neither
// runs later in that same post while "last" still does, so each observation is checked as delivery
// reaches it.
TEST_F(NotificationCenterTest, ObserverRemovedDuringDeliveryIsNotCalledAfterwards) {
  ObservationToken second;
  center.addObserver(&kObserver1, "x", nullptr, [&](const Notification&) {
    log.push_back("first");
    center.removeObserver(second);
    center.removeObserver(&kObserver2);
  });
  second = observe(nullptr, "x", nullptr, "second");
  observe(&kObserver2, "x", nullptr, "by-identity");
  observe(nullptr, "x", nullptr, "last");
  center.post("x");
  EXPECT_EQ(log, (std::vector<std::string>{"first", "last"}));
}

TEST_F(NotificationCenterTest, ObserverMayRemoveItselfWhileRunning) {
  ObservationToken self;
  int calls = 0;
  self =
      center.addObserver(nullptr, "x", nullptr, [&, text = std::string("kept alive")](const Notification&) {
        ++calls;
        center.removeObserver(self);
        log.push_back(text);  // the callback's own state must survive its removal
      });
  // The callback removed its own observation on the first post, so the second post calls nothing
  // and calls stays at 1.
  center.post("x");
  center.post("x");
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(log, (std::vector<std::string>{"kept alive"}));
}

TEST_F(NotificationCenterTest, ObserverAddedDuringDeliveryWaitsForTheNextPost) {
  bool added = false;
  center.addObserver(nullptr, "x", nullptr, [&](const Notification&) {
    log.push_back("adder");
    // An observation added while a post is delivering is not called by that post; the flag keeps
    // later calls of the adder from adding "late" again.
    if (!added) observe(nullptr, "x", nullptr, "late");
    added = true;
  });
  center.post("x");
  EXPECT_EQ(log, (std::vector<std::string>{"adder"}));
  log.clear();
  center.post("x");
  EXPECT_EQ(log, (std::vector<std::string>{"adder", "late"}));
}

TEST_F(NotificationCenterTest, NestedPostsDeliverCompletelyBeforeReturning) {
  // "a" triggers "b", and "b" triggers "c" once more, like a rule cascade.
  center.addObserver(nullptr, "a", nullptr, [&](const Notification&) {
    log.push_back("a1");
    center.post("b");
    log.push_back("a1-after");
  });
  observe(nullptr, "a", nullptr, "a2");
  center.addObserver(nullptr, "b", nullptr, [&](const Notification&) {
    log.push_back("b1");
    center.post("c");
  });
  observe(nullptr, "b", nullptr, "b2");
  observe(nullptr, "c", nullptr, "c1");
  center.post("a");
  // Each nested post runs to completion inside the callback that made it: a1 posts "b", b1 posts
  // "c" so c1 runs before b2, and only then does a1 finish and a2 run.
  EXPECT_EQ(log, (std::vector<std::string>{"a1", "b1", "c1", "b2", "a1-after", "a2"}));
}

// The inner post removes outer-later while the outer post is paused inside its first callback; on
// resuming, the outer delivery skips it, so nothing is logged.
TEST_F(NotificationCenterTest, RemovalInsideANestedPostAlsoStopsTheOuterDelivery) {
  ObservationToken outerLater;
  center.addObserver(nullptr, "outer", nullptr, [&](const Notification&) { center.post("inner"); });
  outerLater = observe(nullptr, "outer", nullptr, "outer-later");
  center.addObserver(nullptr, "inner", nullptr,
                     [&](const Notification&) { center.removeObserver(outerLater); });
  center.post("outer");
  EXPECT_TRUE(log.empty());
}

// A poster that does one observation's work itself: it peeks, skips that
// one, and resumes the same post later, after other posts have run in
// between. The observations after it still come in order, removals made
// meanwhile still count, and observations added meanwhile wait for the next
// post.
TEST_F(NotificationCenterTest, ADeliveryResumesWhereItWasLeftAfterPostsInBetween) {
  observe(nullptr, "x", nullptr, "x1");
  const ObservationToken done = observe(nullptr, "x", nullptr, "done-by-poster");
  const ObservationToken removed = observe(nullptr, "x", nullptr, "removed-meanwhile");
  observe(nullptr, std::nullopt, nullptr, "all");
  observe(nullptr, "y", nullptr, "y1");

  // beginPost prepares the delivery without calling anything, and the Delivery reports the
  // notification it carries through notification().
  NotificationCenter::Delivery delivery = center.beginPost(Notification{"x", nullptr, {{"k", Value("v")}}});
  EXPECT_EQ(delivery.notification().name, "x");
  EXPECT_TRUE(log.empty());
  // Calls x1 and returns true; done-by-poster is next.
  ASSERT_TRUE(delivery.deliverNext());
  EXPECT_EQ(delivery.peek(), done);
  EXPECT_EQ(delivery.peek(), done);  // peeking calls nothing
  // Passes over done-by-poster without calling it; the poster does that work instead, logged as
  // "poster".
  delivery.skipNext();
  log.push_back("poster");
  // This post of "y" reaches "all" and "y1" and leaves the paused "x" delivery where it was.
  center.post("y");
  center.removeObserver(removed);
  observe(nullptr, "x", nullptr, "added-meanwhile");
  // The remaining steps skip removed-meanwhile because it was removed, call "all", pass y1 because
  // it wants "y", and never reach added-meanwhile, which came after this post began.
  while (delivery.deliverNext()) {
  }
  // Once drained, peek gives an invalid token and deliverNext keeps answering false.
  EXPECT_FALSE(delivery.peek().isValid());
  EXPECT_FALSE(delivery.deliverNext());
  EXPECT_EQ(log, (std::vector<std::string>{"x1", "poster", "all", "y1", "all"}));
}

// The name is unique to this test and the token is removed before the end, so the shared centre
// keeps no observation from it; &calls serves only as the observer identity.
TEST(NotificationCenterDefault, IsOneProcessWideCentre) {
  NotificationCenter& center = NotificationCenter::defaultCenter();
  EXPECT_EQ(&center, &NotificationCenter::defaultCenter());
  int calls = 0;
  auto token = center.addObserver(&calls, "NotificationCenterDefaultTest", nullptr,
                                  [&](const Notification&) { ++calls; });
  center.post("NotificationCenterDefaultTest");
  center.removeObserver(token);
  center.post("NotificationCenterDefaultTest");
  EXPECT_EQ(calls, 1);
}

// An empty std::function registers nothing and yields an invalid token, so the post that follows
// has nothing to call.
TEST(NotificationCenterEmpty, EmptyCallbackObservesNothing) {
  NotificationCenter center;
  EXPECT_FALSE(center.addObserver(nullptr, "x", nullptr, {}).isValid());
  EXPECT_EQ(center.observationCount(), 0u);
  center.post("x");
}

}  // namespace
