-- Reached through "DoModal('scripts/lose.lua')", which the tower view runs
-- 2 seconds after a Journey level ran out of time or moves: over the play
-- screen, "tryAgainButton" plays the level again and "leaveButton" leaves
-- it for the screen it was chosen on, and is named after it. Either closes
-- this dialog first, so that the play window's way out finds the play
-- screen's dialog on top. The line under the heading says why the level was
-- lost, as the tower's banner said it.
local kLeaveLabel = LeaveLabel("LoseLeave")
local kLoseReasons = { time = "LoseReasonTime", nomove = "LoseReasonNoMove" }
local kLoseReasonFont = { "fonts/default.mvec", 20, Color(27, 27, 42) }
MakeDialog{
  Bitmap{ name = "loseBackground", image = "backgrounds/dialog", x = 144, y = 172 },
  Text{ name = "loseHeading", label = "LoseHeading", font = kDialogHeadingFont, x = 144, y = 196, w = 512, h = 90 },
  Text{ name = "loseReason", label = kLoseReasons[GetLevelEndReason()] or "", font = kLoseReasonFont,
        x = 164, y = 270, w = 472, h = 40 },
  Button{ name = "tryAgainButton", label = "LoseTryAgain", x = 170, y = 318, w = 220, h = 56,
          command = function()
            PopModal()
            ResetGame()
          end },
  Button{ name = "leaveButton", label = kLeaveLabel, x = 410, y = 318, w = 220, h = 56,
          command = function()
            PopModal()
            QuitFromGame()
          end },
}
