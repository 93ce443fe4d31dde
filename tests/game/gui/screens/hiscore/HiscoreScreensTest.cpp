// The hiscore screen and its submit dialog, built from the game's scripts,
// against our own hiscore service (HiscoreScreenRig.h): the flows of the
// screen, submission, lifetimes and texts from outside.
#include <gtest/gtest.h>

#include "tests/game/gui/screens/hiscore/HiscoreScreenRig.h"

namespace GUI {
namespace {

// Each expected line pairs a step with the screen's state in the form View() writes, then
// LastQuery()'s action, type and table, the category text and the game mode text; the first line
// shows no request yet while the local table is open.
TEST_P(HiscoreScreens, OnlineTablesByCategoryAndGameModeAndBackToTheLocalOne) {
  // The category arrows wrap between the two categories the rig adds, "alltime" at 0 and "week" at
  // 1. The game mode arrows walk through four types and change the requested type while keeping
  // the chosen category. Going back to the local view keeps the last query untouched.
  Expect("online_flow.lua",
         "local\tstate 0 result 0 first 0 category 0\tnone\t\tJourney\n"
         "online\tstate 4 result 0 first 0 category 0\taction=get type=quorvane_webjourney table=alltime\tAll time\tJourney\n"
         "categoryright\tstate 4 result 0 first 0 category 1\taction=get type=quorvane_webjourney table=week\tThis week\tJourney\n"
         "categoryright\tstate 4 result 0 first 0 category 0\taction=get type=quorvane_webjourney table=alltime\tAll time\tJourney\n"
         "categoryleft\tstate 4 result 0 first 0 category 1\taction=get type=quorvane_webjourney table=week\tThis week\tJourney\n"
         "gamemoderight\tstate 4 result 0 first 0 category 1\taction=get type=quorvane_webzen table=week\tThis week\tZen\n"
         "gamemoderight\tstate 4 result 0 first 0 category 1\taction=get type=quorvane_gamemode_adv table=week\tThis week\tClassic Journey\n"
         "gamemoderight\tstate 4 result 0 first 0 category 1\taction=get type=quorvane_gamemode_zen table=week\tThis week\tClassic Zen\n"
         "gamemoderight\tstate 4 result 0 first 0 category 1\taction=get type=quorvane_webjourney table=week\tThis week\tJourney\n"
         "gamemodeleft\tstate 4 result 0 first 0 category 1\taction=get type=quorvane_gamemode_zen table=week\tThis week\tClassic Zen\n"
         "viewlocal\tstate 0 result 0 first 0 category 1\taction=get type=quorvane_gamemode_zen table=week\tThis week\tClassic Zen\n"
         "local mode left\tstate 0 result 0 first 0 category 1\taction=get type=quorvane_gamemode_zen table=week\tThis week\tClassic Journey\n");
}

// With no categories from the service, stepping left from category 0 gives -1, and stepping right
// returns to 0.
TEST_P(HiscoreScreens, WithoutCategoriesTheArrowsAskWithoutOne) {
  // Overrides only the "tables" action, so every "get" is still answered by the rig's service.
  AnswerWith("tables", "<tables/>");
  // None of the three queries carries a table= part, and the category text stays empty.
  Expect("no_categories.lua",
         "online\tstate 4 result 0 first 0 category 0\taction=get type=quorvane_webjourney\t\n"
         "categoryleft\tstate 4 result 0 first 0 category -1\taction=get type=quorvane_webjourney\t\n"
         "categoryright\tstate 4 result 0 first 0 category 0\taction=get type=quorvane_webjourney\t\n");
}

// The failed state is 5, and it shows only the error child and viewlocal on the small right panel
// with the default message. Going back returns to state 0 with the local panel and its buttons.
TEST_P(HiscoreScreens, AFailingServiceShowsTheDefaultError) {
  Expect("failing_server.lua",
         "failed\tstate 5 result 0 first 0 category 0\n"
         "\tleftpanel rightpanelsmall error viewlocal\n"
         "\t\n"
         "\tUnable to connect to server. Please try again later.\n"
         "back\tstate 0 result 0 first 0 category 0\n"
         "\tleftpanel rightpanel local info view moreinfo\n"
         "\t\n");
}

// Scrolling moves the first row by ten in both tables and never passes row 0 or the last full
// page. Online, the last step down stops at first 25 so that the page ends on row 30.
TEST_P(HiscoreScreens, ScrollingStopsAtBothEnds) {
  // Thirty online rows, ranked 1 to 30 and scored 5000 down by 100. For example, rank 11 is n =
  // 10, giving 5000 - 1000 = 4000. Every even rank is sent with an account, so it is shown with
  // "+".
  AnswerWith("get", ScoresReply(30, -1));
  // The score labels end in a blank, so a row without "+" is followed by two blanks. The expected
  // rows above show pages of ten.
  Expect("scrolling.lua",
         "scrollup\tstate 0 result 0 first 0 category 0\tleftpanel rightpanel local info scrolldown view moreinfo\n"
         "scrolldown\tstate 0 result 0 first 10 category 0\tleftpanel rightpanel local info scrollup scrolldown view moreinfo\n"
         "scrolldown\tstate 0 result 0 first 20 category 0\tleftpanel rightpanel local info scrollup view moreinfo\n"
         "scrollup\tstate 0 result 0 first 10 category 0\tleftpanel rightpanel local info scrollup scrolldown view moreinfo\n"
         "scrollup\tstate 0 result 0 first 0 category 0\tleftpanel rightpanel local info scrolldown view moreinfo\n"
         "scrollup\tstate 0 result 0 first 0 category 0\tleftpanel rightpanel local info scrolldown view moreinfo\n"
         "scrolldown\tstate 4 result 0 first 10 category 0\t11.Online11=4000  12.Online12=3900 + 13.Online13=3800  14.Online14=3700 + 15.Online15=3600  16.Online16=3500 + 17.Online17=3400  18.Online18=3300 + 19.Online19=3200  20.Online20=3100 +\n"
         "scrolldown\tstate 4 result 0 first 20 category 0\t21.Online21=3000  22.Online22=2900 + 23.Online23=2800  24.Online24=2700 + 25.Online25=2600  26.Online26=2500 + 27.Online27=2400  28.Online28=2300 + 29.Online29=2200  30.Online30=2100 +\n"
         "scrolldown\tstate 4 result 0 first 25 category 0\t26.Online26=2500 + 27.Online27=2400  28.Online28=2300 + 29.Online29=2200  30.Online30=2100 +\n"
         "scrollup\tstate 4 result 0 first 15 category 0\t16.Online16=3500 + 17.Online17=3400  18.Online18=3300 + 19.Online19=3200  20.Online20=3100 + 21.Online21=3000  22.Online22=2900 + 23.Online23=2800  24.Online24=2700 + 25.Online25=2600 \n");
}

// The local rows match own 700 after two others at 1000 - 10 * n (Player1=1000, Player2=990) under
// the player name Web.
TEST_P(HiscoreScreens, AScoreSentWithAnAccountIsRememberedAndRanked) {
  // After a send with the account "pia", result mode 1 ranks it first, and the service holds it.
  // The form opened again holds the remembered name, password and checked box. The later anonymous
  // "Zed" send of 800 goes above it in the service's table.
  Expect("submit_score.lua",
         "pending\tstate 0 result 0 first 0 category 0\n"
         "\tleftpanel rightpanel local info eligible eligibleasterisk view moreinfo submitscores\n"
         "\t1.Player1=1000  2.Player2=990  3.Web=700 \n"
         "form\tleftpanel rightpanel local info eligible eligibleasterisk view moreinfo submitscores header playertext yourscore eligiblescore nameeditbox yourvqaccount nametext passtext accounteditbox passeditbox remember submittoserver\n"
         "\tWeb\t700\t\t\tfalse\n"
         "sent\tstate 4 result 1 first 0 category 0\n"
         "\tleftpanel rightpanelsmall global category congratulations yourrank viewlocal categoryleft categoryright\n"
         "\t1.pia=700 +\n"
         "\tYour rank: 1\tpia=700\n"
         "remembered\tleftpanel rightpanel local info eligible eligibleasterisk view moreinfo submitscores header playertext yourscore eligiblescore nameeditbox yourvqaccount nametext passtext accounteditbox passeditbox remember submittoserver\n"
         "\tWeb\t800\tpia\tsecret\ttrue\n"
         "sent anonymously\tstate 4 result 1 first 0 category 0\n"
         "\tleftpanel rightpanelsmall global category congratulations yourrank viewlocal categoryleft categoryright\n"
         "\t1.Zed=800  2.pia=700 +\n"
         "\tZed=800 pia=700\n");
}

// A refused account shows the error over the result screen. The second column is what the
// service's table holds at that point. Dismissing the error brings the form back, and cancelling
// leaves result mode 1 with the account row marked.
TEST_P(HiscoreScreens, ARefusedAccountShowsTheErrorThenTheFormAgain) {
  Expect("submit_refused.lua",
         "refused\tleftpanel rightpanelsmall global category congratulations yourrank viewlocal categoryleft categoryright header submiterror submiterrorok\n"
         "\tInvalid user name or password.\tola=700\n"
         "form again\tleftpanel rightpanelsmall global category congratulations yourrank viewlocal categoryleft categoryright header playertext yourscore eligiblescore nameeditbox yourvqaccount nametext passtext accounteditbox passeditbox remember submittoserver\n"
         "cancelled\tstate 4 result 1 first 0 category 0\n"
         "\tleftpanel rightpanelsmall global category congratulations yourrank viewlocal categoryleft categoryright\n"
         "\t1.ola=700 +\n");
}

// MedalMarks stays at zero after a failed submission. Only after the service accepted does the
// journey mark become 1, with the service holding the completed-journey medal for the account in
// result mode 2.
TEST_P(HiscoreScreens, MedalsAreMarkedOnlyOnceTheServiceTookThem) {
  Expect("submit_medals.lua",
         "medal form\tleftpanel rightpanel local info view moreinfo headerMedal yourvqaccount nametext passtext accounteditbox passeditbox remember\n"
         "no account\tleftpanel rightpanel local info view moreinfo headerMedal yourvqaccount nametext passtext accounteditbox passeditbox remember\tnone\n"
         "failed\tleftpanel rightpanel local info view moreinfo headerMedal submiterror submiterrorok\tjourney 0 expert 0 zen 0\t\n"
         "accepted\tstate 4 result 2 first 0 category 0\n"
         "\tleftpanel rightpanelsmall global category congratulationsmedal viewlocal categoryleft categoryright\n"
         "\t\n"
         "\tjourney 1 expert 0 zen 0\tquorvane_completedjourney\n");
}

// Erasing the name hides submittoserver, and an enter keystroke does not bring it back. Typing "Q"
// shows it again, because Type posts the edit message that the dialog reacts to.
TEST_P(HiscoreScreens, KeystrokesInTheEditsShowAndHideTheSubmitButton) {
  Expect("submit_buttons.lua",
         "opened\tleftpanel rightpanel local info eligible eligibleasterisk view moreinfo submitscores header playertext yourscore eligiblescore nameeditbox yourvqaccount nametext passtext accounteditbox passeditbox remember submittoserver\tWeb\n"
         "name erased\tleftpanel rightpanel local info eligible eligibleasterisk view moreinfo submitscores header playertext yourscore eligiblescore nameeditbox yourvqaccount nametext passtext accounteditbox passeditbox remember\t\n"
         "enter\tleftpanel rightpanel local info eligible eligibleasterisk view moreinfo submitscores header playertext yourscore eligiblescore nameeditbox yourvqaccount nametext passtext accounteditbox passeditbox remember\n"
         "typed\tleftpanel rightpanel local info eligible eligibleasterisk view moreinfo submitscores header playertext yourscore eligiblescore nameeditbox yourvqaccount nametext passtext accounteditbox passeditbox remember submittoserver\tQ\n");
}

TEST_P(HiscoreScreens, TheScreenMayGoWhileItAsksOrItsDialogIsOpen) {
  Expect("lifetimes.lua",
         "privacy\thttp://service/privacy\n"
         "gone while asking\tno screen\thttp://service/privacy\n"
         "left with\tfirst\n"
         "dialog\tleftpanel rightpanel local info eligible eligibleasterisk view moreinfo submitscores header playertext yourscore eligiblescore nameeditbox yourvqaccount nametext passtext accounteditbox passeditbox remember submittoserver\n"
         "gone with the dialog open\tno screen\t\thttp://service/privacy\n"
         "left with\tsecond\n");
}

// The service's names carry escaped anchor markup whose ids match real buttons on the screen.
TEST_P(HiscoreScreens, NamesFromTheServiceShowAsTextAndPressNothing) {
  // Decoded, the names read as links to viewlocal and submitcancel.
  AnswerWith("get", "<scores><score name=\"&lt;a id='viewlocal'&gt;x&lt;/a&gt;\" score=\"90\" rank=\"1\"/>"
                    "<score name=\"&lt;a id='submitcancel'&gt;x&lt;/a&gt;\" score=\"80\" rank=\"2\"/></scores>");
  // Links counts no link in either shown name, the name is shown with its markup escaped by
  // backslashes, and clicking changes nothing in the view state.
  Expect("escaped_name.lua",
         "online\tstate 4 result 0 first 0 category 0\t0\t0\t\\<a id='submitcancel'>x\\</a>\n"
         "clicked\tstate 4 result 0 first 0 category 0\n");
}

// Every hiscore case runs twice, once for each bool value of the suite's parameter.
INSTANTIATE_TEST_SUITE_P(CollectorStress, HiscoreScreens, testing::Bool());

}  // namespace
}  // namespace GUI
