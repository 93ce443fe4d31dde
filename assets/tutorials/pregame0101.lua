-- The pre-game tutorial of level 1-1, opened by the play window with
-- "DoModal('tutorials/pregame0101.lua')" on its first frame while the game
-- clocks stand still: the level's goal in three pictures and their words
-- (rings turn to make matches, matches fill the jugs, the gold ring is the
-- time), before the first move. "Play" lets the game run.
local kGoalTextFont = { "fonts/default.mvec", 20, Color(27, 27, 42) }
local kGoalTextFlags = kHAlignLeft + kVAlignCenter
local kGoalRows = {
  { picture = "sprites/goal/match", label = "Pregame0101Match" },
  { picture = "sprites/goal/jugs", label = "Pregame0101Jugs" },
  { picture = "sprites/goal/time", label = "Pregame0101Time" },
}
local kGoalRowTop, kGoalRowStep = 116, 116

local dialog = {
  Bitmap{ name = "pregameBackground", image = "backgrounds/goaldialog", x = 100, y = 40 },
  Text{ name = "pregameHeading", label = "Pregame0101Heading", font = kDialogHeadingFont,
        x = 100, y = 54, w = 600, h = 56 },
  Button{ name = "pregameContinueButton", label = "PregameContinue", x = 290, y = 478, w = 220, h = 56,
          command = function()
            PopModal()
            ResumeGame()
          end },
}
for n, row in ipairs(kGoalRows) do
  local y = kGoalRowTop + kGoalRowStep * (n - 1)
  table.insert(dialog, Bitmap{ name = "goalPicture" .. n, image = row.picture, x = 132, y = y })
  table.insert(dialog, Text{ name = "goalText" .. n, label = row.label, font = kGoalTextFont, flags = kGoalTextFlags,
                             x = 296, y = y, w = 372, h = 112 })
end
MakeDialog(dialog)
