-- "Hiscores" on the table of a won level, Journey and then Zen, puts the
-- hiscore screen in place of the play screen, at the table of the mode of
-- the level just played; its way back closes the dialog, and the main loop
-- goes on at the title menu.
ReadFile("cases/setup.lua")
AddImage("backgrounds/hiscores", 800, 600)
kHiscores = { 400, 564 }
kHiscoresBack = { 650, 564 }
function ShowHiscores()
  Print("hiscores", Seen("hiscoreScreen"), GetLabel("gamemode"), Seen("playWindow"), Seen("collectableTable"))
end
function OpenJourneyTable()
  WinLevel(1, 1, 1200, 300, 90, 0)
  OpenTableOf("scripts/collectable_table.lua")
end
function PlayZenTwo() PlayLevel(kZenWorld, 2) end
function OpenZenTable()
  WinLevel(0, 2, 2000, 500, 0, 0)
  OpenTableOf("scripts/collectable_table_zen.lua")
end

-- Opens the table once the level is played, leaves it through Hiscores and
-- the hiscore screen through its way back.
local function LeaveTheTableThroughTheHiscores(openTable)
  Call(openTable)
  Idle(1000)
  ClickAt(kAway)
  ClickAt(kHiscores)
  Idle(50)
  Call("ShowHiscores")
  ClickAt(kHiscoresBack)
  Idle(50)
  Print("left with", DoModal("scripts/levelmap.lua"))
end

ClickAt(kLevelOne)
Idle(50)
PutTheGoalAway()
LeaveTheTableThroughTheHiscores("OpenJourneyTable")
gJourney.zenOpen = true
Call("PlayZenTwo")
Idle(50)
LeaveTheTableThroughTheHiscores("OpenZenTable")
