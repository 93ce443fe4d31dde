// The script host: running files through the compile cache and texts with
// their error reports, calls and coroutines, the deferred path while a
// coroutine waits, and the globals every host defines.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "platform/asset/TAssetManager.h"
#include "tests/windows/script/ScriptTestKit.h"
#include "windows/script/LuaBinding.h"
#include "windows/script/TScript.h"
#include "windows/script/TScriptCode.h"

namespace {

using Entries = std::vector<std::string>;

// A native function that makes the coroutine calling it wait.
int Wait(lua_State* L) { return lua_yield(L, 0); }

// Each test gets a fresh kit and host. The kit is declared first, so it is built before the host
// and destroyed after it. L is declared last, so it is read from a host that already exists.
class ScriptHostTest : public testing::Test {
 protected:
  // Binds the native Wait into the host's own state, so any script in these tests can suspend its
  // coroutine by calling Wait().
  ScriptHostTest() { BindFunction(L, "Wait", Wait); }

  // Runs one timed pass of the platform's tasks, in which the host is one.
  void Pass() { kit.platform.tasks.DoTasks(TTaskPass::Timed); }
  // The host's task reports UINT32_MAX as its time since due when it has stopped; the coroutine
  // tests read that as nothing being left to resume.
  bool TaskStopped() const { return script.GetTimeSinceDue() == UINT32_MAX; }
  // The default "<missing>" tells an unset global apart from one holding an empty text.
  TString Global(const char* name) { return script.GetString(name, "<missing>"); }
  // Pushes the global function of that name and the texts as its arguments.
  void PushCall(const char* function, const std::vector<const char*>& arguments) {
    // The function goes below its arguments, the order RunFunction takes them in: PushCall("Pair",
    // {"x", "y"}) leaves Pair, "x", "y" with "y" on top.
    PushGlobal(L, function);
    for (const char* argument : arguments) lua_pushstring(L, argument);
  }

  ScriptTestKit kit;
  TScript script;
  lua_State* L = script.GetState();
};

TEST_F(ScriptHostTest, AnEmptyNameOrAMissingFileRunsNothingAndLogsNothing) {
  // Neither case reaches the compiler, so no log line is written.
  EXPECT_FALSE(script.RunScript(""));
  EXPECT_FALSE(script.RunScript("missing.lua"));
  EXPECT_TRUE(kit.LogEntries().empty());
}

TEST_F(ScriptHostTest, AFileThatDoesNotCompileIsReportedThroughAlert) {
  kit.WriteScript("broken.lua", "x = = 1\n");
  // A value left below the run shows that a failed compile leaves the caller's stack as it found
  // it: the top stays 1.
  lua_pushstring(L, "below");
  EXPECT_FALSE(script.RunScript("broken.lua"));
  const Entries log = kit.LogEntries();
  ASSERT_EQ(log.size(), 1u);
  // rfind from position 0 checks that the entry starts with the file name and line; the rest of
  // the parser's message is not pinned down.
  EXPECT_EQ(log[0].rfind("Lua error: broken.lua:1: ", 0), 0u) << log[0];
  EXPECT_EQ(lua_gettop(L), 1);
}

TEST_F(ScriptHostTest, AFileThatFailsAsItRunsIsReportedWithItsStatus) {
  kit.WriteScript("fails.lua", "ran = 'yes'\nerror('boom')\n");
  EXPECT_FALSE(script.RunScript("fails.lua"));
  // The first statement ran before the error, so a failing file keeps its earlier effects; the log
  // holds the error text and then the status line.
  EXPECT_EQ(Global("ran"), "yes");
  EXPECT_EQ(kit.LogEntries(), (Entries{"Lua error: fails.lua:2: boom", "Failed to run script fails.lua: 1"}));
  EXPECT_EQ(lua_gettop(L), 0);
}

TEST_F(ScriptHostTest, AFileIsCompiledOnceWhileAHolderKeepsItsChunk) {
  kit.WriteScript("count.lua", "runs = (runs or 0) + 1 version = 'first'\n");
  // Holding the compiled chunk keeps it in the asset cache, so rewriting the file does not change
  // what the next run executes.
  std::shared_ptr<TScriptCode> held = TScript::GetScriptCode("count.lua", GetScriptSearchPath(), nullptr);
  ASSERT_TRUE(held);
  kit.WriteScript("count.lua", "runs = (runs or 0) + 1 version = 'second'\n");
  EXPECT_TRUE(script.RunScript("count.lua"));
  EXPECT_EQ(Global("version"), "first") << "run from the held chunk";
  EXPECT_EQ(kit.platform.assets->Find("count.lua"), held);
  // Once the last holder lets go, the next RunScript compiles the file again; runs reaching 2
  // shows that both runs executed.
  held.reset();
  EXPECT_TRUE(script.RunScript("count.lua"));
  EXPECT_EQ(Global("version"), "second") << "compiled again once released";
  EXPECT_EQ(Global("runs"), "2");
  EXPECT_TRUE(kit.LogEntries().empty());
}

TEST_F(ScriptHostTest, ATextThatFailsIsLoggedAndReachesLuaErrorMessage) {
  // LuaErrorMessage is a script global the host calls with each error report; here it stores the
  // report for the checks.
  script.DoLuaString("function LuaErrorMessage(m) reported = m end");
  // Each case gives the log entries and the report the handler sees. A parse error is logged once.
  // A runtime error is logged first through _ALERT and then by DoLuaString. An error object that
  // is not text shows as "(no text)". A text that runs cleanly logs nothing and calls no handler.
  // The handler's report stops at "when parsing" or "when running", without the text itself.
  const struct {
    const char* text;
    Entries log;
    const char* reported;
  } cases[] = {
      {"x = = 1",
       {"DoLuaString Lua Error: [string \"x = = 1\"]:1: unexpected symbol near `='\n\twhen parsing x = = 1"},
       "Lua Error: [string \"x = = 1\"]:1: unexpected symbol near `='\n\twhen parsing"},
      {"error('boom')",
       {"Lua error: [string \"error('boom')\"]:1: boom",
        "DoLuaString Lua Error: [string \"error('boom')\"]:1: boom\n\twhen running error('boom')"},
       "Lua Error: [string \"error('boom')\"]:1: boom\n\twhen running"},
      {"error({})",
       {"Lua error: (no text)", "DoLuaString Lua Error: (no text)\n\twhen running error({})"},
       "Lua Error: (no text)\n\twhen running"},
      {"return 1", {}, "<missing>"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    kit.ClearLog();
    // Reset each time, so a report left by an earlier case cannot pass for this one.
    script.SetGlobalString("reported", "<missing>");
    // The value below must still be the only thing on the stack after the text runs, whether it
    // failed or not.
    lua_pushstring(L, "below");
    script.DoLuaString(c.text);
    EXPECT_EQ(kit.LogEntries(), c.log);
    EXPECT_EQ(Global("reported"), c.reported);
    EXPECT_EQ(lua_gettop(L), 1);
    // Clears that value so the next case starts from an empty stack.
    lua_settop(L, 0);
  }
}

// Every way a script can run on without end: each stops soon after its
// budget is used up, whatever protected call, coroutine or library function
// it runs in.
TEST_F(ScriptHostTest, ABudgetedHostStopsEveryEndlessScript) {
  // Each text loops by a different route: a plain loop, tail calls, a loop inside pcall, one
  // inside a resumed coroutine, an xpcall whose handler loops too, and a loop inside a gsub
  // callback.
  const char* endless[] = {
      "while true do end",
      "local function again() return again() end again()",
      "while true do pcall(function() while true do end end) end",
      "while true do coroutine.resume(coroutine.create(function() while true do end end)) end",
      "xpcall(function() while true do end end, function() while true do end end)",
      "string.gsub(string.rep('x', 10), 'x', function() while true do end end)",
  };
  for (const char* text : endless) {
    SCOPED_TRACE(text);
    kit.ClearLog();
    // A fresh host per text, since a host past its budget refuses every later text.
    TScript budgeted;
    budgeted.SetInstructionBudget(100000);
    EXPECT_FALSE(budgeted.DoLuaString(text));
    const Entries log = kit.LogEntries();
    ASSERT_FALSE(log.empty());
    // Only the last log entry is checked for the budget report, with the budget's number in it.
    EXPECT_NE(log.back().find("instruction budget of 100000 used up\n\twhen running"), std::string::npos)
        << log.back();
    EXPECT_FALSE(budgeted.DoLuaString("after = 1")) << "a host past its budget runs nothing more";
  }
}

TEST_F(ScriptHostTest, ABudgetedHostRunsWhatFitsAndOffersNoFinalizers) {
  TScript budgeted;
  budgeted.SetInstructionBudget(100000);
  // A 10000-pass empty loop fits within 100000 instructions, so the text runs to its end; newproxy
  // is nil only in the budgeted host.
  EXPECT_TRUE(budgeted.DoLuaString("for i = 1, 10000 do end ran = 'yes' hasproxy = newproxy ~= nil"));
  EXPECT_EQ(budgeted.GetString("ran", ""), "yes");
  EXPECT_FALSE(budgeted.GetBool("hasproxy", true));
  EXPECT_TRUE(script.DoLuaString("hasproxy = newproxy ~= nil"));
  EXPECT_TRUE(script.GetBool("hasproxy", false)) << "a host without a budget keeps it";
}

TEST_F(ScriptHostTest, OnlyThePartOfATextWithinItsLengthRuns) {
  // A length of 5 covers "a = 1", so only the first assignment runs.
  script.DoLuaString("a = 1 b = 2", 5);
  EXPECT_EQ(Global("a"), "1");
  EXPECT_EQ(Global("b"), "<missing>");
}

TEST_F(ScriptHostTest, ALuaErrorMessageThatFailsIsLoggedAndTheProgramGoesOn) {
  // Two broken handlers in turn: one raises an error, the other yields, which the call into the
  // handler cannot allow.
  script.DoLuaString("function LuaErrorMessage(m) error('handler broke', 0) end");
  script.DoLuaString("error('first')");
  script.DoLuaString("function LuaErrorMessage(m) coroutine.yield() end");
  script.DoLuaString("error('second')");
  script.DoLuaString("after = 'ran'");
  const Entries log = kit.LogEntries();
  // Each failing text logs three entries: the _ALERT line, the DoLuaString report, then the
  // handler's failure. The two failures therefore sit at 2 and 5.
  ASSERT_EQ(log.size(), 6u);
  EXPECT_EQ(log[2], "LuaErrorMessage failed: handler broke");
  EXPECT_EQ(log[5], "LuaErrorMessage failed: attempt to yield across metamethod/C-call boundary");
  // The next text still runs and the stack ends empty.
  EXPECT_EQ(Global("after"), "ran");
  EXPECT_EQ(lua_gettop(L), 0);
}

TEST_F(ScriptHostTest, ACallLeavesItsResultsOrItsErrorAndLogsTooManyResults) {
  script.DoLuaString("function Pair(a, b) return b, a end function Broken() error('no', 0) end");
  PushCall("Pair", {"x", "y"});
  // RunFunction(2, 2) calls with two arguments and asks for two results; Pair returns them
  // swapped, so "y" is at index 1.
  ASSERT_EQ(script.RunFunction(2, 2), 0);
  ASSERT_EQ(lua_gettop(L), 2);
  EXPECT_STREQ(lua_tostring(L, 1), "y");
  lua_settop(L, 0);
  PushCall("Broken", {});
  // On a runtime error the stack keeps one value, the error object, in place of the function, and
  // the log adds a line with the result count asked for.
  EXPECT_EQ(script.RunFunction(0, 2), LUA_ERRRUN);
  ASSERT_EQ(lua_gettop(L), 1);
  EXPECT_STREQ(lua_tostring(L, 1), "no") << "_ALERT keeps the error object";
  EXPECT_EQ(kit.LogEntries(),
            (Entries{"Lua error: no", "TScript::RunFunction failure. Too many return results? (2, FAILURE CODE 1)"}));
  lua_settop(L, 0);
  // With nothing on the stack there is no function to call; it still fails with LUA_ERRRUN and
  // leaves the stack empty.
  EXPECT_EQ(script.RunFunction(0, 1), LUA_ERRRUN) << "nothing to call";
  EXPECT_EQ(lua_gettop(L), 0);
}

TEST_F(ScriptHostTest, AReturnedFunctionRunsAsACoroutineOneStepPerPass) {
  kit.WriteScript("steps.lua",
                  "steps = 0\n"
                  "return function() for i = 1, 3 do steps = i coroutine.yield() end steps = 'done' end\n");
  // The host's task joins the platform's tasks; it stays stopped until a coroutine waits.
  kit.platform.tasks.Add(script.MakeTask());
  ASSERT_TRUE(TaskStopped());
  // The returned function is started at once and runs up to its first yield, setting steps to 1.
  // Each Pass then resumes it once: 2, then 3. On the third Pass the loop ends, steps becomes
  // 'done', the coroutine finishes and the task stops.
  EXPECT_TRUE(script.RunScript("steps.lua"));
  EXPECT_EQ(Global("steps"), "1") << "runs at once up to its first yield";
  EXPECT_TRUE(script.IsSuspended());
  EXPECT_FALSE(TaskStopped());
  EXPECT_EQ(lua_gettop(L), 0) << "the waiting coroutine's frame is left empty";
  Pass();
  EXPECT_EQ(Global("steps"), "2");
  Pass();
  EXPECT_EQ(Global("steps"), "3");
  Pass();
  EXPECT_EQ(Global("steps"), "done");
  EXPECT_FALSE(script.IsSuspended());
  EXPECT_TRUE(TaskStopped());
  // A further Pass with the task stopped runs nothing and leaves the stack empty.
  Pass();
  EXPECT_EQ(lua_gettop(L), 0);
  EXPECT_TRUE(kit.LogEntries().empty());
}

TEST_F(ScriptHostTest, ATextThatReturnsAFunctionStartsItToo) {
  // The value below survives: the started function ended without a yield and took nothing else off
  // the stack.
  lua_pushstring(L, "below");
  script.DoLuaString("return function() started = 'yes' end");
  EXPECT_EQ(Global("started"), "yes");
  EXPECT_FALSE(script.IsSuspended()) << "it ended without waiting";
  EXPECT_EQ(lua_gettop(L), 1);
}

TEST_F(ScriptHostTest, AFailingResumeIsLoggedAndStopsTheTask) {
  kit.platform.tasks.Add(script.MakeTask());
  // The coroutine waits at its yield; the next Pass resumes it into the error.
  script.DoLuaString("return function() coroutine.yield() error('late', 0) end");
  ASSERT_TRUE(script.IsSuspended());
  Pass();
  EXPECT_FALSE(script.IsSuspended());
  EXPECT_TRUE(TaskStopped());
  // A function that fails before its first yield is reported in the lowercase form. Neither report
  // goes through _ALERT, so no "Lua error:" line appears.
  script.DoLuaString("return function() error('early', 0) end");
  EXPECT_EQ(kit.LogEntries(), (Entries{"lua_resume ERROR: late", "lua_resume error: early"}))
      << "a resumed coroutine runs without an error handler";
  EXPECT_EQ(lua_gettop(L), 0);
}

TEST_F(ScriptHostTest, AResumeWithoutAWaitingCoroutineStartsNothing) {
  script.DoLuaString("function Never() never = 'ran' end");
  PushGlobal(L, "Never");
  lua_pushnumber(L, 1);
  // With no coroutine waiting, Resume fails, pops the one value it was given and never calls
  // Never.
  EXPECT_EQ(script.Resume(1), LUA_ERRRUN);
  EXPECT_EQ(Global("never"), "<missing>");
  EXPECT_EQ(lua_gettop(L), 1) << "the value popped, what lay under it kept";
  EXPECT_EQ(kit.LogEntries(), Entries{"lua_resume ERROR: cannot resume non-suspended coroutine"});
}

// Takes a deferred call over the way the window script does: the waiting
// coroutine gets nil and the closure as the results of its wait.
class HandOverScript : public TScript {
 public:
  // Counts the closures offered, so a test can tell whether the host deferred a call.
  int offered = 0;

 protected:
  // Called with the closure on top of the stack. The nil is pushed and moved under it, giving nil,
  // closure, and Resume(2) hands both to the waiting coroutine as the results of its Wait. Accepts
  // the closure only when that resume ends with status 0.
  bool DeferClosure() override {
    ++offered;
    lua_pushnil(GetState());
    lua_insert(GetState(), -2);
    return Resume(2) == 0;
  }
};

TEST_F(ScriptHostTest, WhileACoroutineWaitsACallIsOfferedAsAClosure) {
  HandOverScript host;
  lua_State* H = host.GetState();
  // This host has its own state, so Wait is bound there too.
  BindFunction(H, "Wait", Wait);
  host.DoLuaString("function Mark(a, b) marked = a .. b end");
  // The coroutine waits in Wait and expects the nil and the closure back; calling f runs the
  // deferred Mark.
  host.DoLuaString("return function() local none, f = Wait() f() after = 'ran' end");
  ASSERT_TRUE(host.IsSuspended());
  PushGlobal(H, "Mark");
  lua_pushstring(H, "x");
  lua_pushstring(H, "y");
  // While the coroutine waits, the call is offered as a closure instead of running. The closure
  // resumes the coroutine, which calls it, sets marked to "xy", goes on and ends.
  EXPECT_EQ(host.RunFunction(2, 1), 0);
  EXPECT_EQ(host.offered, 1);
  EXPECT_EQ(host.GetString("marked", ""), "xy");
  EXPECT_EQ(host.GetString("after", ""), "ran") << "the coroutine went on and ended";
  EXPECT_FALSE(host.IsSuspended());
  // The function and its arguments are all gone from the stack.
  EXPECT_EQ(lua_gettop(H), 0);
}

TEST_F(ScriptHostTest, TheDefaultDeclinesAClosureAndTheCallRunsAtOnce) {
  script.DoLuaString("function Mark(a, b) marked = a .. b return 'result' end");
  script.DoLuaString("return function() Wait() after = 'ran' end");
  ASSERT_TRUE(script.IsSuspended());
  // The base host declines the closure, so Mark runs at once though the coroutine waits, and the
  // stack holds the value below plus one result.
  lua_pushstring(L, "below");
  PushCall("Mark", {"x", "y"});
  EXPECT_EQ(script.RunFunction(2, 1), 0);
  EXPECT_EQ(Global("marked"), "xy");
  EXPECT_TRUE(script.IsSuspended()) << "the coroutine still waits";
  EXPECT_EQ(lua_gettop(L), 2) << "one result in place of the function and its arguments";
  lua_settop(L, 0);
  PushCall("Mark", {"p", "q"});
  // Mark returns one value; asked for two, the stack holds "result" then nil, with "result" at
  // index 1.
  EXPECT_EQ(script.RunFunction(2, 2), 0) << "two results: called at once, nothing offered";
  EXPECT_EQ(Global("marked"), "pq");
  EXPECT_STREQ(lua_tostring(L, 1), "result");
  lua_settop(L, 0);
  // Those calls never resumed the coroutine; a Pass of the host's task runs it to its end.
  kit.platform.tasks.Add(script.MakeTask());
  Pass();
  EXPECT_EQ(Global("after"), "ran");
}

TEST_F(ScriptHostTest, PendingWrappersGoBeforeTheNextCall) {
  // The wrapper takes the table on top of the stack; the test finds it in the registry under the
  // wrapper's address as a light userdata key.
  lua_newtable(L);
  auto wrapper = std::make_unique<TLuaObjectWrapper>(L);
  // The address is saved before the move; it is only compared as a key, never read through.
  const void* key = wrapper.get();
  // Queued for release: the registry entry stays until the host next runs something.
  script.ReleaseLater(std::move(wrapper));
  lua_pushlightuserdata(L, const_cast<void*>(key));
  lua_rawget(L, LUA_REGISTRYINDEX);
  EXPECT_TRUE(lua_istable(L, -1)) << "still held";
  lua_settop(L, 0);
  // Any call runs the queued releases first, so after it the registry entry is nil.
  script.DoLuaString("x = 1");
  lua_pushlightuserdata(L, const_cast<void*>(key));
  lua_rawget(L, LUA_REGISTRYINDEX);
  EXPECT_TRUE(lua_isnil(L, -1));
}

TEST_F(ScriptHostTest, TheHostsGlobals) {
  // _ALERT writes its argument to the log as an error line and returns it; DebugOut adds nothing
  // to the log.
  script.DoLuaString("given = _ALERT('said') DebugOut('ignored')");
  EXPECT_EQ(Global("given"), "said") << "_ALERT gives its argument back";
  PushGlobal(L, "_SCRIPT");
  // _SCRIPT is a light userdata holding the host's own address.
  EXPECT_EQ(lua_touserdata(L, -1), static_cast<void*>(&script));
  lua_pop(L, 1);
  // DumpTable logs one line per entry as key[type] - value[type]; a table, function or boolean
  // shows its text as "(no text)".
  script.DoLuaString("DumpTable({10, 'x', {}}) DumpTable({[print] = false})");
  EXPECT_EQ(kit.LogEntries(), (Entries{"Lua error: said", "1[number] - 10[number]", "2[number] - x[string]",
                                       "3[number] - (no text)[table]", "(no text)[function] - (no text)[boolean]"}));
}

// Each host takes the search path in force when it is made as its own
// LUA_PATH; the environment's LUA_PATH is not followed.
TEST_F(ScriptHostTest, RequireLooksAlongItsOwnHostsSearchPath) {
  kit.WriteScript("north/mod.lua", "found = 'north'\n");
  kit.WriteScript("south/mod.lua", "found = 'south'\n");
  const TString before = GetScriptSearchPath();
  const char* environment = std::getenv("LUA_PATH");
  const std::string outside = environment != nullptr ? environment : "";
  // The environment's LUA_PATH is pointed at south, so a host that followed it would find the
  // wrong module.
  setenv("LUA_PATH", "south/?.lua", 1);
  // Each host copies the search path when it is made, so north keeps "x/?;north/?.lua" and south
  // keeps its own even after the path is put back.
  SetScriptSearchPath("x/?;north/?.lua");
  TScript north;
  SetScriptSearchPath("south/?.lua;north/?.lua");
  TScript south;
  SetScriptSearchPath(before);
  // In north the first pattern x/? finds nothing and north/?.lua supplies the module; south finds
  // south/mod.lua first.
  north.DoLuaString("require 'mod'");
  south.DoLuaString("require 'mod'");
  // The outside value is restored right after the requires, before any check, so later tests see
  // the environment as it was.
  if (environment != nullptr) {
    setenv("LUA_PATH", outside.c_str(), 1);
  } else {
    unsetenv("LUA_PATH");
  }
  EXPECT_EQ(north.GetString("found", "<missing>"), "north");
  EXPECT_EQ(south.GetString("found", "<missing>"), "south");
  EXPECT_EQ(north.GetString("LUA_PATH", ""), "x/?;north/?.lua");
  EXPECT_TRUE(kit.LogEntries().empty());
}

TEST_F(ScriptHostTest, TheSearchPathIsOneForTheProcess) {
  const TString before = GetScriptSearchPath();
  // The default path tries the assets folder, the working folder, then one and two folders up, in
  // that order.
  EXPECT_EQ(before, "assets/?;?;../?;../../?");
  SetScriptSearchPath("levels/?");
  EXPECT_EQ(GetScriptSearchPath(), "levels/?");
  // Put back so later hosts in the process use the default.
  SetScriptSearchPath(before);
}

}  // namespace
