/*
 * Checks the script engine's debug interface. ScriptDebug registers a C function, where, as a
 * global; it describes one stack level through lua_getstack and lua_getinfo, so chunks run by
 * RunChunk can check what, source, line, name, upvalue count and definition line, tail calls
 * included. ScriptCodeChecker compiles inline chunks and every .lua case file, and also builds
 * prototypes by hand, then runs luaG_checkcode on them and all their nested prototypes.
 * ScriptCountHook installs a counting hook and checks how often it runs, how an error it raises
 * ends a loop or a handler, and that a new thread inherits it.
 */
#include "script/lua/Debug.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "script/lua/Auxlib.h"
#include "script/lua/Calls.h"
#include "script/lua/Strings.h"
#include "script/lua/Table.h"
#include "tests/script/AssembledCode.h"
#include "tests/script/ChunkText.h"
#include "tests/script/ScriptState.h"
#include "tests/support/TempFolder.h"

namespace {

// where(level): what lua_getinfo says of that level, as
// "what source line namewhat:name nups defined", or "none".
int Where(lua_State* L) {
  lua_Debug ar;
  std::string text = "none";
  // The level is the first argument, read as a number from the frame base. lua_getstack answers 0
  // for a level beyond the stack, which leaves the text as "none".
  if (lua_getstack(L, static_cast<int>(nvalue(L->base)), &ar)) {
    EXPECT_EQ(lua_getinfo(L, "Slnu", &ar), 1);
    // name is null when no name was found, so it is written as empty. A C function shows -1 as its
    // line and definition line.
    text = std::string(ar.what) + " " + ar.short_src + " " + std::to_string(ar.currentline) +
           " " + ar.namewhat + ":" + (ar.name != nullptr ? ar.name : "") + " " +
           std::to_string(ar.nups) + " " + std::to_string(ar.linedefined);
  }
  PushString(L, text.c_str());
  return 1;
}

class ScriptDebug : public ::testing::Test {
 protected:
  ScriptState state;
  // Declared after state, so state already exists when this is initialised.
  lua_State* L = state.L();

  void SetUp() override {
    PushCFunction(L, Where);
    const TObject key = StringValue(L, "where");
    // The function is stored straight into the globals table under "where", then popped so the
    // stack is as it was.
    setobj(luaH_set(L, hvalue(gt(L)), &key), L->top - 1);
    L->top--;
  }
};

TEST_F(ScriptDebug, StackLevelsDescribeTheirFunctions) {
  // Level 0 is where itself, level 1 the function that called it, and from the main chunk level 2
  // does not exist. The local f that uses a outside it shows one upvalue.
  const struct {
    const char* source;
    const char* info;
  } cases[] = {
      {"local r = where(1)\nreturn r", "main test 1 : 0 0"},
      {"local r = where(0)\nreturn r", "C [C] -1 global:where 0 -1"},
      {"local function f() local r = where(1) return r end\nlocal r = f()\nreturn r",
       "Lua test 1 local:f 0 1"},
      {"\nfunction g()\n local r = where(1)\n return r\nend\nlocal r = g()\nreturn r",
       "Lua test 3 global:g 0 2"},
      {"local o = {}\nfunction o:m() local r = where(1) return r end\nlocal r = o:m()\nreturn r",
       "Lua test 2 method:m 0 2"},
      {"local t = {}\nfunction t.f() local r = where(1) return r end\nlocal r = t.f()\nreturn r",
       "Lua test 2 field:f 0 2"},
      {"local a = 1\nlocal function f() local r = where(1) return r, a end\nlocal r = f()\n"
       "return r",
       "Lua test 2 local:f 1 2"},
      {"local r = where(2)\nreturn r", "none"},
  };
  // RunChunk gives the returned string in quotes.
  for (const auto& c : cases) EXPECT_EQ(RunChunk(L, c.source), std::string("\"") + c.info + "\"");
}

TEST_F(ScriptDebug, DroppedTailCallsCountAsLevels) {
  const std::string source =
      "function g(level) local r = where(level) return r end\n"
      "function h(level) return g(level) end\n"
      "local r = h(%d)\n"
      "return r";
  // h's `return g(level)` is a tail call, so h's frame is gone. Level 2 is a placeholder with what
  // "tail" and line -1, the main chunk moves to level 3, and level 4 is none.
  const std::pair<int, const char*> cases[] = {
      {1, "Lua test 1 global:g 0 1"},  // no caller's name: found among the globals
      {2, "tail (tail call) -1 : 0 -1"},
      {3, "main test 3 : 0 0"},
      {4, "none"},
  };
  for (const auto& [level, info] : cases) {
    std::string text = source;
    // Puts the level into the chunk in place of %d.
    text.replace(text.find("%d"), 2, std::to_string(level));
    EXPECT_EQ(RunChunk(L, text), std::string("\"") + info + "\"") << level;
  }
}

TEST_F(ScriptDebug, InfoOfAFunctionValue) {
  ASSERT_EQ(LoadSource(L, "return function() end"), 0);
  ASSERT_EQ(PCall(L, 0, 1), 0);
  lua_Debug ar;
  const StkId top = L->top;
  // A copy of the returned function is pushed, because the > option takes its function from the
  // top and pops it.
  setobj(L->top, top - 1);
  incr_top(L);
  ASSERT_EQ(lua_getinfo(L, ">Sf", &ar), 1);
  EXPECT_STREQ(ar.what, "Lua");
  EXPECT_STREQ(ar.source, "=test");
  EXPECT_EQ(ar.linedefined, 1);
  ASSERT_EQ(L->top, top + 1) << "the function was popped, then pushed by f";
  EXPECT_EQ(clvalue(L->top - 1), clvalue(top - 1));
  // Back to the single returned function, at top - 1.
  L->top = top;

  EXPECT_EQ(lua_getinfo(L, ">x", &ar), 0) << "an unknown letter";
  // Even with an unknown letter the > option has popped the function, so top is one lower.
  EXPECT_EQ(L->top, top - 1);

  PushNumber(L, 1);
  // A number in place of a function raises a run-time error, which RunProtected catches.
  EXPECT_EQ(RunProtected(L, [](lua_State* L) {
              lua_Debug info;
              lua_getinfo(L, ">S", &info);
            }),
            LUA_ERRRUN);
  EXPECT_EQ(TopString(L), "value for `lua_getinfo' is not a function");
}

// --- Code checker -----------------------------------------------------------------

class ScriptCodeChecker : public ScriptDebug {
 protected:
  // A case file as the loader reads it: text without its carriage returns,
  // UTF-16LE text (marked by FF FE) as it is.
  static std::string SourceAsLoaded(std::string bytes) {
    if (bytes.rfind("\xFF\xFE", 0) == 0) return bytes;
    bytes.erase(std::remove(bytes.begin(), bytes.end(), '\r'), bytes.end());
    return bytes;
  }

  // True when every prototype of the compiled chunk passes the checker.
  bool AllPass(const std::string& source) {
    ChunkText text({source});
    // Compiles without running. On failure the error message is on the top and the case fails.
    if (luaD_protectedparser(L, text.Stream(), 0) != 0) {
      ADD_FAILURE() << TopString(L);
      return false;
    }
    // The top holds the compiled main function; its prototype is checked together with all nested
    // ones, then the closure is popped.
    const bool passed = PassesWithNested(static_cast<LClosure*>(clvalue(L->top - 1))->p);
    L->top--;
    return passed;
  }

  bool PassesWithNested(const Proto* p) {
    // Depth first, stopping at the first prototype that fails.
    if (!luaG_checkcode(p)) return false;
    for (int i = 0; i < p->sizep; i++) {
      if (!PassesWithNested(p->p[i])) return false;
    }
    return true;
  }
};

TEST_F(ScriptCodeChecker, CompiledCodePasses) {
  const char* sources[] = {
      "local a, b = 1, 2; return a + b, a & b, a ^ b, -a, not b, a .. b",
      "for i = 1, 3 do end for k, v in t do end for k in f() do end",
      "while a do if b then break end continue end repeat x = 1 until y",
      "local t = {1, 2, f()}; t.x = {g()}; return {a = 1, [2] = 3, h()}",
      "local o = {}; function o:m(...) return self, arg end; return o:m(f())",
      "local u = 1; return function() u = u + 1; return function() return u end end",
      "return f(g(h()))",
      "if a == b and c < d or e <= f then return end; return a ~= b",
      "local x = 1; x = nil; local y; return x or y and 1",
  };
  for (const char* source : sources) EXPECT_TRUE(AllPass(source)) << source;
  // Besides the inline chunks, every .lua file in the cases folder must pass, read as the loader
  // would read it.
  for (const auto& entry : std::filesystem::directory_iterator(SCRIPT_CASES_FOLDER)) {
    if (entry.path().extension() != ".lua") continue;
    EXPECT_TRUE(AllPass(SourceAsLoaded(ReadWholeFile(entry.path().string())))) << entry.path();
  }
}

Instruction ABC(OpCode op, int a, int b, int c) { return CREATE_ABC(op, a, b, c); }
Instruction ABx(OpCode op, int a, int bx) { return CREATE_ABx(op, a, bx); }

TEST_F(ScriptCodeChecker, ForgedCodeIsRejected) {
  const Instruction ret = ABC(OP_RETURN, 0, 1, 0);
  const TObject text = StringValue(L, "s");
  const TObject number = NumberValue(1);
  // A prototype with one upvalue, used as the nested prototype in the closure cases.
  Proto* withUpvalue = Assemble(L, {.code = {ret}, .nups = 1});
  // An operand of MAXSTACK names constant 0, and MAXSTACK + 1 names constant 1, past the single
  // constant. A CALL with C = 0 leaves open results that only the next instruction may take, by
  // RETURN or CALL with B = 0 or by SETLISTO. After a CLOSURE of withUpvalue, one further
  // instruction names the upvalue: a MOVE there passes, an ADD fails. Line information must match
  // the code's length or be empty.
  const struct {
    const char* what;
    Assembly code;
    bool passes;
  } cases[] = {
      {"a return alone", {.code = {ret}}, true},
      {"no code", {.code = {}}, false},
      {"no return at the end", {.code = {ABx(OP_LOADK, 0, 0)}, .constants = {number}}, false},
      {"jump past the end", {.code = {Jump(OP_JMP, 0, 1), ret}}, false},
      {"jump before the start", {.code = {Jump(OP_JMP, 0, -2), ret}}, false},
      {"loop jump before the start",
       {.code = {Jump(OP_FORLOOP, 0, -2), ret}, .maxstacksize = 3},
       false},
      {"generic loop jump out", {.code = {Jump(OP_TFORPREP, 0, 5), ret}}, false},
      {"register A out of the frame", {.code = {ABC(OP_MOVE, 2, 0, 0), ret}}, false},
      {"register B out of the frame", {.code = {ABC(OP_MOVE, 0, 2, 0), ret}}, false},
      {"constant out of range", {.code = {ABx(OP_LOADK, 0, 1), ret}, .constants = {number}},
       false},
      {"constant operand",
       {.code = {ABC(OP_ADD, 0, 0, MAXSTACK), ret}, .constants = {number}},
       true},
      {"constant operand out of range",
       {.code = {ABC(OP_ADD, 0, 0, MAXSTACK + 1), ret}, .constants = {number}},
       false},
      {"global named by a string",
       {.code = {ABx(OP_GETGLOBAL, 0, 0), ret}, .constants = {text}},
       true},
      {"global named by a number",
       {.code = {ABx(OP_GETGLOBAL, 0, 0), ret}, .constants = {number}},
       false},
      {"test followed by a jump", {.code = {ABC(OP_EQ, 0, 0, 1), Jump(OP_JMP, 0, 0), ret}},
       true},
      {"test not followed by a jump",
       {.code = {ABC(OP_EQ, 0, 0, 1), ABC(OP_MOVE, 0, 0, 0), ret}},
       false},
      {"boolean skipping the return", {.code = {ABC(OP_LOADBOOL, 0, 1, 1), ret}}, false},
      {"open results taken", {.code = {ABC(OP_CALL, 0, 1, 0), ABC(OP_RETURN, 0, 0, 0)}}, true},
      {"open results dropped",
       {.code = {ABC(OP_CALL, 0, 1, 0), ABC(OP_MOVE, 0, 0, 0), ret}},
       false},
      {"open results passed on",
       {.code = {ABC(OP_CALL, 1, 1, 0), ABC(OP_CALL, 0, 0, 1), ret}, .maxstacksize = 3},
       true},
      {"open results taken from above",
       {.code = {ABC(OP_CALL, 1, 1, 0), ABC(OP_RETURN, 2, 0, 0), ret}, .maxstacksize = 3},
       false},
      {"call of open results without a call", {.code = {ABC(OP_CALL, 0, 0, 1), ret}}, false},
      {"return of open results without a call",
       {.code = {ABC(OP_MOVE, 0, 0, 0), ABC(OP_RETURN, 0, 0, 0)}},
       false},
      {"list of open results without a call", {.code = {ABx(OP_SETLISTO, 0, 0), ret}}, false},
      {"call results out of the frame", {.code = {ABC(OP_CALL, 0, 1, 4), ret}}, false},
      {"return values out of the frame", {.code = {ABC(OP_RETURN, 1, 3, 0)}}, false},
      {"upvalue out of range", {.code = {ABC(OP_GETUPVAL, 0, 0, 0), ret}}, false},
      {"closure capturing a local",
       {.code = {ABx(OP_CLOSURE, 0, 0), ABC(OP_MOVE, 0, 1, 0), ret}, .nested = {withUpvalue}},
       true},
      {"closure without its upvalue names",
       {.code = {ABx(OP_CLOSURE, 0, 0), ABC(OP_ADD, 0, 0, 0), ret}, .nested = {withUpvalue}},
       false},
      {"closure of a missing prototype", {.code = {ABx(OP_CLOSURE, 0, 0), ret}}, false},
      {"concatenation of one register", {.code = {ABC(OP_CONCAT, 0, 1, 1), ret}}, false},
      {"generic loop variables out of the frame",
       {.code = {ABC(OP_TFORLOOP, 0, 0, 1), Jump(OP_JMP, 0, -2), ret}, .maxstacksize = 6},
       false},
      {"list items out of the frame", {.code = {ABx(OP_SETLIST, 0, 1), ret}}, false},
      {"too many registers", {.code = {ret}, .maxstacksize = MAXSTACK + 1}, false},
      {"parameters beyond the frame", {.code = {ret}, .numparams = 3}, false},
      {"line information of another length",
       {.code = {ABC(OP_MOVE, 0, 0, 0), ret}, .sizelineinfo = 1},
       false},
      {"no line information", {.code = {ABC(OP_MOVE, 0, 0, 0), ret}, .sizelineinfo = 0}, true},
      {"an opcode beyond the set", {.code = {static_cast<Instruction>(NUM_OPCODES), ret}},
       false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(luaG_checkcode(Assemble(L, c.code)), c.passes) << c.what;
  }
}

// The count hook ------------------------------------------------------------------

int gHookCalls = 0;
int gHookFailsAt = 0;  // the first call that raises "stopped"; 0 for none

// Counts every call. Once the count reaches gHookFailsAt, it raises "stopped" after the location
// that luaL_where gives, as in "test:2: stopped".
void CountingHook(lua_State* L, lua_Debug* ar) {
  EXPECT_EQ(ar->event, LUA_HOOKCOUNT);
  // With gHookFailsAt at 5, calls 1 to 4 return and call 5 raises. The counter is raised before
  // the test, so every later call raises too.
  if (++gHookCalls < gHookFailsAt || gHookFailsAt == 0) return;
  luaL_where(L, 0);
  lua_pushstring(L, "stopped");
  lua_concat(L, 2);
  lua_error(L);
}

class ScriptCountHook : public ::testing::Test {
 protected:
  // The counters are globals shared by every test, so each fixture starts them at zero.
  ScriptCountHook() {
    gHookCalls = 0;
    gHookFailsAt = 0;
  }
  // The hook's calls while the chunk runs with the hook at that count.
  int CallsAtCount(const std::string& source, int count) {
    gHookCalls = 0;
    lua_sethook(L, CountingHook, LUA_MASKCOUNT, count);
    EXPECT_EQ(RunChunk(L, source), "");
    // Removing the hook keeps later runs in the same test from adding calls.
    lua_sethook(L, nullptr, 0, 0);
    return gHookCalls;
  }

  ScriptState state;
  // Declared after state, so state already exists when this is initialised.
  lua_State* L = state.L();
};

constexpr char kThousandRounds[] = "local s = 0 for i = 1, 1000 do s = s + i end";

TEST_F(ScriptCountHook, RunsOnceEveryCountInstructions) {
  const int everyInstruction = CallsAtCount(kThousandRounds, 1);
  // 1000 rounds at two instructions each, with up to ten more outside the loop.
  EXPECT_GE(everyInstruction, 2000) << "two instructions a round";
  EXPECT_LE(everyInstruction, 2010);
  // At a count of 10 the hook runs on every tenth instruction, so the calls are a tenth of those
  // at count 1, rounded down.
  EXPECT_EQ(CallsAtCount(kThousandRounds, 10), everyInstruction / 10);
  // The chunk ends long before 100000 instructions, so the hook never runs.
  EXPECT_EQ(CallsAtCount(kThousandRounds, 100000), 0);
}

TEST_F(ScriptCountHook, RemovedOrNeverSetItCostsNoCall) {
  EXPECT_EQ(lua_gethookmask(L), 0);
  lua_sethook(L, CountingHook, LUA_MASKCOUNT, 1);
  // A null function removes the hook and clears the mask, whatever mask and count are passed.
  lua_sethook(L, nullptr, LUA_MASKCOUNT, 1);
  EXPECT_EQ(lua_gethook(L), nullptr);
  EXPECT_EQ(lua_gethookmask(L), 0);
  EXPECT_EQ(RunChunk(L, kThousandRounds), "");
  EXPECT_EQ(gHookCalls, 0);
}

TEST_F(ScriptCountHook, AnErrorItRaisesEndsAnEndlessLoopWhereItStands) {
  gHookFailsAt = 5;
  lua_sethook(L, CountingHook, LUA_MASKCOUNT, 100);
  EXPECT_EQ(RunChunk(L, "local n = 0\nwhile true do n = n + 1 end"), "error: test:2: stopped");
  EXPECT_EQ(gHookCalls, 5);
  gHookFailsAt = 0;
  EXPECT_EQ(RunChunk(L, "return 1 + 1"), "2") << "the state goes on";
}

// The handler of an error that the hook raised runs with hooks on: a hook
// that fails from then on ends an endless handler too.
TEST_F(ScriptCountHook, TheHandlerOfAnErrorItRaisedIsBoundToo) {
  ASSERT_EQ(LoadSource(L, "while true do end"), 0);
  // The first chunk is the handler, kept as a stack offset; the second, loaded above it, is the
  // body that is called.
  const ptrdiff_t handler = savestack(L, L->top - 1);
  ASSERT_EQ(LoadSource(L, "while true do end"), 0);
  gHookFailsAt = 3;
  lua_sethook(L, CountingHook, LUA_MASKCOUNT, 100);
  // The hook fails the body at its third call. Failing on every call after that, it fails the
  // handler too, which gives LUA_ERRERR.
  EXPECT_EQ(PCall(L, 0, 0, handler), LUA_ERRERR);
  EXPECT_GT(gHookCalls, 3);
  // Clears the handler and whatever else is left on the stack.
  lua_settop(L, 0);
}

TEST_F(ScriptCountHook, ACoroutineThreadStartsWithTheHookOfItsMaker) {
  lua_sethook(L, CountingHook, LUA_MASKCOUNT, 1);
  lua_State* thread = lua_newthread(L);
  // The new thread takes hook, mask and count from L.
  EXPECT_EQ(lua_gethook(thread), CountingHook);
  EXPECT_EQ(lua_gethookmask(thread), LUA_MASKCOUNT);
  EXPECT_EQ(lua_gethookcount(thread), 1);
  ASSERT_EQ(LoadSource(thread, kThousandRounds), 0);
  gHookCalls = 0;
  EXPECT_EQ(lua_resume(thread, 0), 0);
  EXPECT_GE(gHookCalls, 2000);
  // Pops the thread that lua_newthread pushed on L.
  lua_pop(L, 1);
}

}  // namespace
