/*
 * Reads values from wrapped Lua tables by key. ReadLuaTableEntries first collects the number and
 * string keys, and each Get reader later looks one key up again through PushEntryValue. Every
 * reader holds a TLuaStackGuard, so the stack goes back to its old height whatever was pushed.
 * RequireDataScript swaps the global script search path for a single run and then restores it.
 */
#include "game/gui/scenes/LuaTableReader.h"

#include "platform/text/Log.h"
#include "windows/script/LuaBinding.h"
#include "windows/script/TLuaTable.h"
#include "windows/script/TScript.h"

namespace GUI {

namespace {

// Data scripts are names of the data folder, looked for nowhere else.
constexpr char kDataScriptSearchPath[] = "assets/?";
// The shipped scenes and tutorials run a few thousand instructions.
constexpr uint32_t kDataScriptBudget = 10'000'000;

// Pushes the entry's value (nil when its table is no table).
void PushEntryValue(const TLuaTableEntry& entry) {
  lua_State* L = entry.table->GetState();
  entry.table->Push();
  // Whatever entry.table pushes, this function leaves exactly one value on the stack, which is nil
  // in this case.
  if (!lua_istable(L, -1)) {
    lua_pop(L, 1);
    lua_pushnil(L);
    return;
  }
  if (IsNumberKey(entry)) {
    lua_pushnumber(L, entry.keyNumber);
  } else {
    PushString(L, entry.keyName);
  }
  // This is a raw lookup, so the table's metamethods play no part; the table is then removed from
  // below the value.
  lua_rawget(L, -2);
  lua_remove(L, -2);
}

}  // namespace

bool RequireDataScript(TScript& script, const TString& fileName) {
  const TString callersPath = GetScriptSearchPath();
  SetScriptSearchPath(kDataScriptSearchPath);
  script.SetInstructionBudget(kDataScriptBudget);
  const bool ran = script.DoLuaString(TString::Format("require '%s'", fileName.CStr()).CStr());
  // The path is restored before the result is checked, so a failed script does not leave the data
  // path in place.
  SetScriptSearchPath(callersPath);
  if (!ran) LogPrintf("Data script %s failed; it is left out", fileName.CStr());
  return ran;
}

std::vector<TLuaTableEntry> ReadLuaTableEntries(const TLuaTable* table) {
  std::vector<TLuaTableEntry> entries;
  if (table == nullptr) return entries;
  lua_State* L = table->GetState();
  std::unique_ptr<TLuaObjectWrapper> key;
  while (table->Next(key)) {
    // The guard pops the key pushed below at the end of each pass, so the stack does not grow with
    // the size of the table.
    TLuaStackGuard guard(L);
    key->Push();
    // A numeric string stays a name: read as a number it would be looked up
    // under a key that does not hold its value.
    if (lua_type(L, -1) == LUA_TNUMBER) {
      entries.push_back({table, TString(), lua_tonumber(L, -1), true});
    } else if (lua_type(L, -1) == LUA_TSTRING) {
      entries.push_back({table, TString(lua_tostring(L, -1)), 0.0, false});
    }
  }
  return entries;
}

std::unique_ptr<TLuaTable> GetEntryTable(const TLuaTableEntry& entry) {
  lua_State* L = entry.table->GetState();
  TLuaStackGuard guard(L);
  PushEntryValue(entry);
  if (!lua_istable(L, -1)) return nullptr;
  // The wrapper is made while the value is still on top of the stack, before the guard pops it.
  return std::make_unique<TLuaTable>(L);
}

double GetEntryNumber(const TLuaTableEntry& entry) {
  lua_State* L = entry.table->GetState();
  TLuaStackGuard guard(L);
  PushEntryValue(entry);
  // lua_isnumber accepts numeric text as well, so a value of "3.5" reads as 3.5.
  return lua_isnumber(L, -1) ? lua_tonumber(L, -1) : 0.0;
}

TString GetEntryString(const TLuaTableEntry& entry) {
  lua_State* L = entry.table->GetState();
  TLuaStackGuard guard(L);
  PushEntryValue(entry);
  // lua_tostring also turns a number into text; nil, booleans and tables give null, and so "".
  const char* text = lua_tostring(L, -1);
  return TString(text != nullptr ? text : "");
}

bool GetEntryBool(const TLuaTableEntry& entry) {
  lua_State* L = entry.table->GetState();
  TLuaStackGuard guard(L);
  PushEntryValue(entry);
  // Lua truth applies: only nil and false are false, so a value of 0 reads as true.
  return lua_toboolean(L, -1) != 0;
}

TVec2 GetEntryVec2(const TLuaTableEntry& entry) {
  const std::unique_ptr<TLuaTable> value = GetEntryTable(entry);
  if (!value) return TVec2();
  const double y = value->GetNumberAt(2, 0.0);
  const double x = value->GetNumberAt(1, 0.0);
  return TVec2(static_cast<float>(x), static_cast<float>(y));
}

std::pair<int32_t, int32_t> GetEntryIntPair(const TLuaTableEntry& entry) {
  const std::unique_ptr<TLuaTable> value = GetEntryTable(entry);
  if (!value) return {0, 0};
  return {LuaNumberToInt(value->GetNumberAt(1, 0.0)), LuaNumberToInt(value->GetNumberAt(2, 0.0))};
}

bool IsNumberKey(const TLuaTableEntry& entry) { return entry.numberKey; }

}  // namespace GUI
