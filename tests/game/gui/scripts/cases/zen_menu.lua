-- The map's "zenButton" opens the Zen menu in its place; a badge there
-- plays its Zen level, leaving the level leads back to the menu, and
-- "zenMenuBack" closes the dialog: the main loop goes on at the title menu.
ReadFile("cases/setup.lua")
gJourney.zenOpen = true
ClickAt(kZenButton)
Idle(50)
Call("ShowZenMenu")
ClickAt(kZenMenuFirst)
Idle(50)
Call("ShowPlay")
ClickAt(kQuitGame)
Idle(100)
Call("ShowZenMenu")
ClickAt(kZenMenuBack)
Idle(50)
Print("left with", DoModal("scripts/levelmap.lua"))
