-- The tutorial of jugs and time, played from the help screen: the jugs in
-- the middle of the tower fill with the pieces cleared above them, and the
-- gold ring round the tower is the time to fill them in. Its tower is laid
-- out in tutorial0106.xml, a green jug over slot 0 and a dark one over slot
-- 6. Rings count from 1 (the innermost); positions are screen pixels of the
-- 800 x 600 play field. The dialogs stand against the top of the screen,
-- over the tower's outer rings and clear of its jugs; the one shown while
-- the player turns rings stands against the bottom.
Tutorial = {
  -- The jugs are lit while the rings stand still; nothing is taken away
  -- until the player is asked for a match.
  {
    __type__ = "Event",
    __eventname__ = "jugs",
    Elimination = 0,
    LockRings = { 1, 2, 3, 4, 5 },
    Overlay = { { 400, 300 }, "sprites/jugs/jug-glow-ends" },
    ModalDialog = {
      { { 124, 300 }, "The wedges in the middle are jugs. The pieces you clear pour into the jug at the foot of their column." },
    },
  },
  -- Any match moves on, a moment after its pieces have gone.
  {
    __type__ = "Event",
    __eventname__ = "fill",
    __delay__ = 800,
    Elimination = 1,
    Dialog = {
      { { 124, 300 }, "Turn a ring to make a match. The green jug takes green pieces; the dark jug takes every colour." },
    },
  },
  {
    __type__ = "Event",
    __eventname__ = "time",
    LockRings = { 1, 2, 3, 4, 5 },
    -- At the gold ring's right side, where its track runs 293 pixels out.
    FixArrow = { 693, 300, r = 270 },
    ModalDialog = {
      { { 124, 300 }, "The gold ring round the tower is your time: it runs down as you play. Fill every jug before it runs out." },
    },
  },
  {
    __type__ = "Event",
    __eventname__ = "done",
    ModalDialogEndGame = {
      { { 124, 300 }, "Well done! Every level is won by filling its jugs in time." },
    },
  },
  -- The runner keeps its last event waiting; the level has ended before.
  { __type__ = "Event", __eventname__ = "end" },
}
