/*
 * Checks TTaskList's ownership and pass rules with JournalTask, which logs each step and its own
 * deletion into a shared journal so that order can be compared. The list takes tasks as
 * unique_ptr, steps the ready ones in order in DoTasks, and deletes those whose Step answers
 * false. The tests fix what Remove, Clear, Add and a nested DoTasks do while a pass is running,
 * and who deletes a task afterwards.
 */
#include "platform/time/TTaskList.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// A task that writes what happens to it into a shared journal.
class JournalTask : public TTask {
 public:
  using StepAction = std::function<bool()>;

  JournalTask(std::string name, std::vector<std::string>* journal, StepAction step = nullptr)
      : mName(std::move(name)), mJournal(journal), mStep(std::move(step)) {}
  // Logging from the destructor shows when a task is deleted, whether by the list or by a test
  // that took it back.
  ~JournalTask() override { mJournal->push_back("delete " + mName); }

  // The timed pass always finds this task ready; the frame pass finds it ready only when
  // frameReady is set.
  bool IsReady(TTaskPass pass) override { return pass == TTaskPass::Timed || frameReady; }
  bool Step() override {
    mJournal->push_back("step " + mName);
    // With no action a step answers true, so the task stays in the list.
    return mStep ? mStep() : true;
  }

  uint32_t TimeUntilDue() override { return untilDue; }

  bool frameReady = false;
  uint32_t untilDue = 0;

 private:
  std::string mName;
  std::vector<std::string>* mJournal;
  StepAction mStep;
};

using Journal = std::vector<std::string>;

class TTaskListTest : public testing::Test {
 protected:
  // The returned pointer stays usable only while the list, or a test that took the task back,
  // still owns the task.
  JournalTask* AddTask(const std::string& name, JournalTask::StepAction step = nullptr) {
    auto task = std::make_unique<JournalTask>(name, &journal, std::move(step));
    JournalTask* added = task.get();
    list.Add(std::move(task));
    return added;
  }

  Journal journal;
  TTaskList list;
};

TEST_F(TTaskListTest, StepsReadyTasksInOrderAndDeletesThoseThatEnd) {
  AddTask("a");
  AddTask("b", [] { return false; });
  JournalTask* c = AddTask("c");
  c->frameReady = true;
  list.DoTasks(TTaskPass::Frame);
  EXPECT_EQ(journal, Journal({"step c"}));
  journal.clear();
  list.DoTasks(TTaskPass::Timed);
  // b answers false and is deleted straight after its step, before c is stepped. The frame pass
  // before this stepped only c.
  EXPECT_EQ(journal, Journal({"step a", "step b", "delete b", "step c"}));
  journal.clear();
  list.DoTasks(TTaskPass::Timed);
  EXPECT_EQ(journal, Journal({"step a", "step c"}));
}

TEST_F(TTaskListTest, TaskAddedByTheLastTaskRunsInTheSamePass) {
  AddTask("a");
  bool added = false;
  AddTask("b", [&] {
    // The guard adds exactly one task. That task is stepped in the same pass, after b.
    if (!added) AddTask("new");
    added = true;
    return true;
  });
  list.DoTasks(TTaskPass::Timed);
  EXPECT_EQ(journal, Journal({"step a", "step b", "step new"}));
}

TEST_F(TTaskListTest, TaskRemovingItselfFinishesItsStepAndIsHandedBack) {
  JournalTask* self = nullptr;
  self = AddTask("self", [&] {
    // Removing the running task answers true, but its step still finishes and later tasks still
    // run.
    EXPECT_TRUE(list.Remove(self));
    return true;
  });
  AddTask("after");
  list.DoTasks(TTaskPass::Timed);
  EXPECT_EQ(journal, Journal({"step self", "step after"}));
  journal.clear();
  list.DoTasks(TTaskPass::Timed);
  EXPECT_EQ(journal, Journal({"step after"})) << "unlinked at the end of the pass";
  EXPECT_FALSE(list.Remove(self));
  // Remove handed ownership back, so the test deletes the task.
  std::unique_ptr<JournalTask> owned(self);
  owned.reset();
  EXPECT_EQ(journal, Journal({"step after", "delete self"})) << "deleted only by its new owner";
}

TEST_F(TTaskListTest, TaskRemovedEarlierInThePassIsNotStepped) {
  JournalTask* later = nullptr;
  AddTask("first", [&] {
    list.Remove(later);
    return true;
  });
  // A task removed before its turn is skipped. The test owns it afterwards and deletes it at the
  // end of the scope.
  later = AddTask("later");
  list.DoTasks(TTaskPass::Timed);
  EXPECT_EQ(journal, Journal({"step first"}));
  std::unique_ptr<JournalTask> owned(later);
}

TEST_F(TTaskListTest, TaskThatRemovesItselfAndEndsIsDeletedAtOnce) {
  JournalTask* self = nullptr;
  self = AddTask("self", [&] {
    // Answering false wins over the removal: the list deletes the task right after its step.
    list.Remove(self);
    return false;
  });
  AddTask("after");
  list.DoTasks(TTaskPass::Timed);
  EXPECT_EQ(journal, Journal({"step self", "delete self", "step after"})) << "an ended task is the list's to delete";
  journal.clear();
  list.DoTasks(TTaskPass::Timed);
  EXPECT_EQ(journal, Journal({"step after"}));
}

TEST_F(TTaskListTest, ClearDuringAPassDeletesEverythingAfterIt) {
  AddTask("a", [&] {
    // Clear during a pass waits until the pass ends to delete. b, not yet stepped, is not stepped
    // at all.
    list.Clear();
    EXPECT_EQ(journal, Journal({"step a"})) << "nothing is deleted during the pass";
    return true;
  });
  AddTask("b");
  list.DoTasks(TTaskPass::Timed);
  EXPECT_EQ(journal, Journal({"step a", "delete a", "delete b"}));
  journal.clear();
  list.DoTasks(TTaskPass::Timed);
  EXPECT_TRUE(journal.empty());
}

TEST_F(TTaskListTest, ClearingTwiceInAPassDeletesEachTaskOnce) {
  AddTask("a", [&] {
    list.Clear();
    // The second Clear adds nothing more to delete. a, which also ends, is deleted once.
    list.Clear();
    return false;
  });
  list.DoTasks(TTaskPass::Timed);
  EXPECT_EQ(journal, Journal({"step a", "delete a"}));
}

TEST_F(TTaskListTest, ClearAfterARemovalLeavesTheRemovedTaskToItsOwner) {
  JournalTask* kept = nullptr;
  AddTask("a", [&] {
    // kept has already been handed back, so Clear leaves it alone.
    list.Remove(kept);
    list.Clear();
    return true;
  });
  kept = AddTask("kept");
  list.DoTasks(TTaskPass::Timed);
  EXPECT_EQ(journal, Journal({"step a", "delete a"}));
  std::unique_ptr<JournalTask> owned(kept);
}

TEST_F(TTaskListTest, TaskAddedAfterAClearInThePassSurvives) {
  AddTask("a", [&] {
    list.Clear();
    // A task added after the Clear is stepped in this pass and is not deleted when the pass ends.
    AddTask("fresh");
    return true;
  });
  list.DoTasks(TTaskPass::Timed);
  EXPECT_EQ(journal, Journal({"step a", "step fresh", "delete a"}));
}

TEST_F(TTaskListTest, RemoveOutsideAPassHandsTheTaskBackAtOnce) {
  JournalTask* task = AddTask("a");
  EXPECT_TRUE(list.Remove(task));
  list.DoTasks(TTaskPass::Timed);
  EXPECT_TRUE(journal.empty());
  EXPECT_FALSE(list.Remove(task));
  std::unique_ptr<JournalTask> owned(task);
}

TEST_F(TTaskListTest, NestedPassOfTheSameListDoesNothing) {
  AddTask("outer", [&] {
    // The inner pass does nothing, so outer is stepped once and b still runs after outer is
    // deleted.
    list.DoTasks(TTaskPass::Timed);
    return false;
  });
  AddTask("b");
  list.DoTasks(TTaskPass::Timed);
  EXPECT_EQ(journal, Journal({"step outer", "delete outer", "step b"}));
}

TEST_F(TTaskListTest, TheSoonestTaskSaysHowLongUntilTheListIsDue) {
  EXPECT_EQ(list.TimeUntilDue(), TTask::kNeverDue) << "an empty list has nothing due";
  // The list answers the smallest TimeUntilDue among its tasks, so c's kNeverDue never wins. Once
  // soon is removed and deleted, a's 30 is the least.
  AddTask("a")->untilDue = 30;
  JournalTask* soon = AddTask("b");
  soon->untilDue = 10;
  AddTask("c")->untilDue = TTask::kNeverDue;
  EXPECT_EQ(list.TimeUntilDue(), 10u);
  list.Remove(soon);
  delete soon;
  EXPECT_EQ(list.TimeUntilDue(), 30u);
}

TEST(TTaskList, DestructionDeletesEveryTask) {
  Journal journal;
  {
    TTaskList list;
    list.Add(std::make_unique<JournalTask>("a", &journal));
    list.Add(std::make_unique<JournalTask>("b", &journal));
  }
  // Destroying the list deletes its tasks in the order they were added.
  EXPECT_EQ(journal, Journal({"delete a", "delete b"}));
}

}  // namespace
