/*
 * Holds the hiscore client's state and drives its requests to the service. The state covers the
 * local score lists per game mode, the remembered accounts, the downloaded list and the service's
 * tables. Each request is built on the HTTP object by BeginRequest, mirrored to the server library
 * when one is loaded, sent by Send and tagged in requestKind. Update then polls whichever of the
 * two answers and routes the ended reply by that tag to the submission, score or table handler. A
 * score submission keeps a snapshot of the player's records in `submission`, so that an accepting
 * reply can mark them and Save can rewrite the score file through the cipher.
 */
#include "online/THiscoreImpl.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>

#include "online/HiscoreDocuments.h"
#include "online/HiscoreFile.h"
#include "online/HiscoreReply.h"
#include "online/THiscoreServerLibrary.h"
#include "online/TSimpleHttp.h"
#include "online/TVqHiscores.h"
#include "platform/TPlatform.h"
#include "platform/crypto/Guid.h"
#include "platform/crypto/TStringCipher.h"
#include "platform/file/TFile.h"
#include "platform/xml/TStringTable.h"
#include "platform/xml/TXmlNode.h"

namespace {

constexpr char kHiscoreFileName[] = "user:hiscore.dat";
constexpr char kLanguageFileName[] = "::hiscore.xml";
constexpr char kServerFileName[] = "::hiscoreserver.txt";
constexpr size_t kServerLineLimit = 511;
constexpr char kUnableToConnect[] = "Unable to connect to server. Please try again later.";
constexpr char kGameModeNotValid[] = "Score request failed because game mode is not valid";
constexpr char kNoCategoriesYet[] = "Score request failed because no category information has been received yet";
constexpr char kProtocolVersion[] = "1.0";
// Open-URL replies are not written to a cache.
constexpr uint32_t kNoCacheWrite = 1;

// At most size-1 bytes and a zero byte; nothing without room for the zero.
void CopyHiscoreText(const TString& text, char* buffer, int32_t size) {
  if (!buffer || size <= 0) return;
  // With size 4 and text "abcdef", count is min(6, 3) = 3, so the buffer gets "abc" and its zero
  // byte.
  const size_t count = std::min<size_t>(static_cast<size_t>(text.Length()), static_cast<size_t>(size - 1));
  std::memcpy(buffer, text.CStr(), count);
  buffer[count] = '\0';
}

void CopyHiscoreScore(const THiscoreRecord& record, int32_t* rank, int32_t* score, char* data,
                      int32_t dataSize) {
  // Null rank and score outputs are each skipped. The data buffer follows CopyHiscoreText's rules.
  if (rank) *rank = record.rank;
  if (score) *score = record.score;
  CopyHiscoreText(record.gameData, data, dataSize);
}

const THiscoreRecord* HiscoreRecordAt(const THiscoreList* list, int32_t index) {
  // Returns null for a null list and for any index outside it, which covers kNoOwnEntry.
  if (!list || index < 0 || static_cast<size_t>(index) >= list->records.size()) return nullptr;
  return &list->records[static_cast<size_t>(index)];
}

// The address as written, without the line end and blanks behind it.
TString ServerFileLine(const std::string& content) {
  // find gives npos when there is no line end, so the 511-byte limit alone decides the cut. For
  // example, "host/x\r\n" keeps "host/x\r" before the strip.
  std::string line = content.substr(0, std::min(content.find('\n'), kServerLineLimit));
  // On a line of only blanks, find_last_not_of gives npos, and npos + 1 wraps to 0, which empties
  // the line. ReadServerFile then keeps its address.
  line.erase(line.find_last_not_of("\r\n \t") + 1);
  return TString(line.data(), static_cast<int>(line.size()));
}

// A service may name a fault by a text id where a sentence belongs, as
// "hiscore.error.invalidUsernameOrPassword": words of letters, digits and
// underscores joined by single dots, with no blank.
bool IsTextId(const TString& text) {
  // afterDot starts true, so a leading dot fails and so does a second dot in a row. The end needs
  // a dot seen and a word after it. "a.b" passes; "abc", "a." and "a..b" do not.
  bool dotted = false;
  bool afterDot = true;
  for (const char* c = text.CStr(); *c; ++c) {
    if (*c == '.') {
      if (afterDot) return false;
      dotted = afterDot = true;
    } else if (std::isalnum(static_cast<unsigned char>(*c)) || *c == '_') {
      afterDot = false;
    } else {
      return false;
    }
  }
  return dotted && !afterDot;
}

// The game's text for a text id, "" when it has none.
TString TextOfId(const TString& id) {
  TPlatform* platform = TPlatform::Instance();
  // With no platform or no string table there is no text, so Fail falls back to its other choices.
  const TStringTable* strings = platform ? platform->GetStringTable() : nullptr;
  return strings && strings->Has(id) ? strings->GetString(id) : "";
}

}  // namespace

THiscoreImpl::THiscoreImpl(const TString& keyText, bool savingEnabled)
    : keyText(keyText),
      http(std::make_unique<TSimpleHttp>()),
      cipher(std::make_unique<TStringCipher>(keyText)),
      savingEnabled(savingEnabled) {}

// The cipher and the kept scores go before the HTTP object, whose end
// abandons a request still running.
THiscoreImpl::~THiscoreImpl() {
  cipher.reset();
  localLists.clear();
  accounts.clear();
  http.reset();
  serverLibrary.reset();
}

void THiscoreImpl::SetParameter(int32_t which, const TString& value) {
  // Once ReadLanguageFile has fixed the language, setting it here is ignored.
  if (which == TVqHiscores::kLanguage && !languageFixed) language = value;
  if (which == TVqHiscores::kPlayerName) {
    playerName = value;
    // The new player's online name then comes from their remembered account or from their own
    // name; see OnlineName.
    onlineUserName = "";
  }
  if (which == TVqHiscores::kGameMode) gameMode = value;
}

TString THiscoreImpl::GetParameter(int32_t which) const {
  if (which == TVqHiscores::kLanguage) return language;
  if (which == TVqHiscores::kPlayerName) return playerName;
  if (which == TVqHiscores::kGameMode) return gameMode;
  return "";
}

bool THiscoreImpl::GetTableName(int32_t index, char* buffer, int32_t size) const {
  if (!buffer || size <= 0 || index < 0 || static_cast<size_t>(index) >= tables.size()) return false;
  CopyHiscoreText(tables[static_cast<size_t>(index)].displayName, buffer, size);
  return true;
}

const THiscoreList* THiscoreImpl::CurrentLocalList() const {
  // Null while the current mode has no scores yet. AddLocalScore creates the list through
  // localLists[gameMode].
  auto found = localLists.find(gameMode);
  return found == localLists.end() ? nullptr : &found->second;
}

const THiscoreList* THiscoreImpl::ListOf(bool local) const {
  return local ? CurrentLocalList() : &downloaded;
}

int32_t THiscoreImpl::GetScoreCount(bool local) const {
  const THiscoreList* list = ListOf(local);
  return list ? static_cast<int32_t>(list->records.size()) : 0;
}

bool THiscoreImpl::GetScore(bool local, int32_t index, int32_t* rank, char* name, int32_t nameSize,
                            bool* anonymous, int32_t* score, char* data, int32_t dataSize) const {
  const THiscoreRecord* record = HiscoreRecordAt(ListOf(local), index);
  if (!record) return false;
  CopyHiscoreScore(*record, rank, score, data, dataSize);
  CopyHiscoreText(record->playerName, name, nameSize);
  if (anonymous) *anonymous = record->anonymous;
  return true;
}

bool THiscoreImpl::GetPendingScore(int32_t kind, int32_t* score, int32_t* rank, char* data,
                                   int32_t dataSize) const {
  const THiscoreRecord* record = nullptr;
  // Kinds other than these two find nothing and return false.
  if (kind == TVqHiscores::kPendingLocal) {
    const THiscoreList* list = CurrentLocalList();
    record = list ? list->FindUnsubmitted(playerName) : nullptr;
  } else if (kind == TVqHiscores::kPendingDownloaded) {
    record = PendingDownloaded();
  }
  if (!record) return false;
  CopyHiscoreScore(*record, rank, score, data, dataSize);
  return true;
}

TString THiscoreImpl::OnlineName() const {
  auto account = accounts.find(playerName);
  // A remembered account's name wins, then the last submission's account, then the player name.
  if (account != accounts.end()) return account->second.accountName;
  return onlineUserName.IsEmpty() ? playerName : onlineUserName;
}

const THiscoreRecord* THiscoreImpl::PendingDownloaded() const {
  // The own index comes from the last score download, where HandleScores resets it and ReadScores
  // sets it.
  if (const THiscoreRecord* own = HiscoreRecordAt(&downloaded, ownIndex)) return own;
  const THiscoreList* local = CurrentLocalList();
  if (!local) return nullptr;
  const TString name = OnlineName();
  for (const THiscoreRecord& entry : downloaded.records) {
    if (entry.playerName != name) continue;
    for (const THiscoreRecord& kept : local->records) {
      // The GUID test comes before the score test, so the first local score below the entry is
      // still compared. Entry 500 against local 800 and 300 (same GUID) matches. Against local
      // 800, 300 (other GUID) and 200, the search stops at 300.
      if (kept.guid == entry.guid) return &entry;
      if (kept.score < entry.score) break;
    }
  }
  return nullptr;
}

bool THiscoreImpl::GetAccount(char* name, int32_t nameSize, char* password, int32_t passwordSize) const {
  auto account = accounts.find(playerName);
  // With no remembered account for the player, it returns false and leaves the buffers untouched.
  if (account == accounts.end()) return false;
  CopyHiscoreText(account->second.accountName, name, nameSize);
  CopyHiscoreText(account->second.password, password, passwordSize);
  return true;
}

void THiscoreImpl::AddLocalScore(int32_t score, bool replaceOwn, const TString& gameData,
                                 const TString& serverData) {
  THiscoreRecord record;
  // Each new score gets a fresh GUID, which submissions use to find it again.
  record.guid = CreateGuidString();
  record.score = score;
  record.playerName = playerName;
  record.gameData = gameData;
  record.serverData = serverData;
  record.version = gameVersion;
  THiscoreList& list = localLists[gameMode];
  list.name = gameMode;
  list.Add(std::move(record), replaceOwn);
  Save();
}

void THiscoreImpl::Save() const {
  if (!savingEnabled) return;
  std::string bytes = HiscoreFileBytes(*cipher, accounts, localLists);
  // Without a key nothing could ever be read back; a file kept from a run
  // that had one stays.
  if (bytes.empty()) return;
  FileReplace(kHiscoreFileName, bytes.data(), static_cast<int32_t>(bytes.size()));
}

void THiscoreImpl::Load() {
  std::string bytes;
  if (!FileReadAll(kHiscoreFileName, &bytes)) return;
  THiscoreAccounts readAccounts;
  THiscoreLists readLists;
  // The file is read into temporaries, so a file that ReadHiscoreFile rejects leaves the held
  // accounts and lists as they were.
  if (!ReadHiscoreFile(*cipher, bytes, &readAccounts, &readLists)) return;
  accounts = std::move(readAccounts);
  localLists = std::move(readLists);
}

void THiscoreImpl::ReadLanguageFile() {
  TXmlNode document;
  // A missing or unparsable file leaves the language and the default error as they were.
  if (!document.ParseFile(kLanguageFileName)) return;
  TXmlNode* hiscore = document.GetChild("hiscore");
  if (!hiscore) return;
  if (TXmlNode* fixed = hiscore->GetChild("language")) {
    language = fixed->GetText();
    // From here on, SetParameter no longer changes the language.
    languageFixed = true;
  }
  if (TXmlNode* error = hiscore->GetChild("defaulterror")) defaultError = error->GetText();
}

void THiscoreImpl::ReadServerFile() {
  std::string content;
  if (!FileReadAll(kServerFileName, &content, kFileReadText)) return;
  TString address = ServerFileLine(content);
  // An empty first line keeps the address already set.
  if (!address.IsEmpty()) serverAddress = address;
}

bool THiscoreImpl::UsesLibrary() const { return serverLibrary && serverLibrary->IsLoaded(); }

void THiscoreImpl::BeginRequest() {
  http->SetUrl(serverAddress.CStr(), false);
  http->AddParameter("lang", language.CStr());
  http->AddParameter("ver", kProtocolVersion);
}

void THiscoreImpl::Send() {
  if (UsesLibrary()) {
    // The library's answer is polled in Update, so no reading object is kept and no HTTP request
    // goes out.
    replyReading.reset();
    return;
  }
  // A fresh reading object is made for each request and handed to the HTTP send that fills it.
  // This way Update never takes an earlier reply for this one.
  replyReading = std::make_shared<THiscoreReplyReading>();
  http->Send(kNoCacheWrite, replyReading);
}

void THiscoreImpl::RequestTables() {
  BeginRequest();
  http->AddParameter("action", "tables");
  http->AddParameter("game", gameName.CStr());
  if (UsesLibrary()) serverLibrary->RequestCategories(gameName.CStr());
  Send();
  // Set after sending; HandleReadReply routes the ended reply by it.
  requestKind = kCategoryDownload;
}

void THiscoreImpl::RequestScores(int32_t category) {
  // An unknown category sends no "table" parameter and passes a null table to the library.
  const bool known = category >= 0 && static_cast<size_t>(category) < tables.size();
  const char* table = known ? tables[static_cast<size_t>(category)].id.CStr() : nullptr;
  // The username goes along only after a submission has set onlineUserName.
  const char* username = onlineUserName.IsEmpty() ? nullptr : onlineUserName.CStr();
  BeginRequest();
  http->AddParameter("action", "get");
  http->AddParameter("game", gameName.CStr());
  http->AddParameter("type", gameMode.CStr());
  if (table) http->AddParameter("table", table);
  http->AddIntParameter("numScores", kScoresAsked);
  if (username) http->AddParameter("username", username);
  if (UsesLibrary()) serverLibrary->RequestScores(gameName.CStr(), gameMode.CStr(), table, username);
  Send();
  requestKind = kScoreDownload;
}

bool THiscoreImpl::SubmitScore(const char* accountName, const char* password, bool remember) {
  auto list = localLists.find(gameMode);
  // With no list for the mode or no unsubmitted score, it returns false and nothing is sent.
  if (list == localLists.end()) return false;
  const THiscoreRecord* record = list->second.FindUnsubmitted(playerName);
  if (!record) return false;
  const TString document = HiscoreScoreDocument(*record, {accountName, password, gameMode, gameName});
  BeginRequest();
  http->AddParameter("game", gameName.CStr());
  http->AddParameter("action", "submit");
  http->AddParameter("score", EncodeHiscoreDocument(*cipher, document).CStr());
  // The snapshot is taken before sending, so scores added while the request runs are not marked by
  // its reply.
  RememberSubmission(list->second);
  // The account is kept as the online name only when a non-empty password came with it. Otherwise
  // the online name is cleared.
  onlineUserName = password && *password && accountName ? accountName : "";
  if (UsesLibrary()) {
    serverLibrary->SubmitScore(gameName.CStr(), gameMode.CStr(), accountName, password, record->guid.CStr(),
                               record->version.CStr(), record->gameData.CStr(), record->score, keyText.CStr());
  }
  Send();
  requestKind = kSubmission;
  RememberAccount(accountName, password, remember);
  return true;
}

bool THiscoreImpl::SubmitMedals(const char* medalLines, const char* accountName, const char* password,
                                bool remember) {
  if (!medalLines || !accountName || !password) return false;
  const TString document = HiscoreMedalDocument(medalLines, accountName, password, gameName);
  BeginRequest();
  http->AddParameter("game", gameName.CStr());
  http->AddParameter("action", "medals");
  http->AddParameter("medals", EncodeHiscoreDocument(*cipher, document).CStr());
  // No records are kept, and a medal reply returns before MarkSubmitted, so no local score is
  // marked.
  submission = {gameMode, playerName, {}};
  // Unlike a score submission, the account becomes the online name even without a password.
  onlineUserName = accountName;
  if (UsesLibrary()) {
    serverLibrary->SubmitMedals(gameName.CStr(), gameMode.CStr(), accountName, password, medalLines,
                                keyText.CStr());
  }
  Send();
  requestKind = kSubmission;
  RememberAccount(accountName, password, remember);
  return true;
}

// A reply that accepts the score covers all of the player's scores of the
// current mode's list as they stand now.
void THiscoreImpl::RememberSubmission(const THiscoreList& list) {
  submission = {gameMode, playerName, {}};
  for (const THiscoreRecord& kept : list.records) {
    // Each record is kept as GUID and score, since MarkSubmitted needs both to match.
    if (kept.playerName == playerName) submission.sentRecords.emplace_back(kept.guid, kept.score);
  }
}

void THiscoreImpl::RememberAccount(const char* accountName, const char* password, bool remember) {
  // Choosing not to remember also forgets any account stored earlier for this player.
  if (!remember) {
    accounts.erase(playerName);
    return;
  }
  // A null account or password is stored as empty text.
  accounts[playerName] = {playerName, accountName ? accountName : "", password ? password : ""};
}

// The library answers in the program, so its reply is read here.
int32_t THiscoreImpl::Update(char* error, int32_t size, bool* scoreFlag) {
  if (!http) return kFailed;
  if (UsesLibrary()) {
    const int32_t state = serverLibrary->GetStatus();
    // While the library runs, nothing is handled and the caller polls again.
    if (state == THiscoreServerLibrary::kRunning) return kPending;
    const bool done = state == THiscoreServerLibrary::kDone;
    // The contents are read only when the library is done. Any other ended state goes on with no
    // reply text.
    return HandleReply(state, done ? serverLibrary->GetContents() : nullptr, error, size, scoreFlag);
  }
  const int32_t state = http->GetStatus();
  if (state == THiscoreServerLibrary::kRunning) return kPending;
  // Without a read reply, the ended state is handled with a null reply text.
  const THiscoreReply* read = replyReading ? replyReading->Reply() : nullptr;
  return read ? HandleReadReply(state, *read, error, size, scoreFlag)
              : HandleReply(state, nullptr, error, size, scoreFlag);
}

int32_t THiscoreImpl::HandleReply(int32_t state, const char* reply, char* error, int32_t size, bool* scoreFlag) {
  // The text is parsed into a reply here, on the calling thread.
  return HandleReadReply(state, THiscoreReply(reply), error, size, scoreFlag);
}

int32_t THiscoreImpl::HandleReadReply(int32_t state, const THiscoreReply& reply, char* error, int32_t size,
                                      bool* scoreFlag) {
  // Cleared first, so every ended submission that fails leaves the flag false.
  if (requestKind == kSubmission && scoreFlag) *scoreFlag = false;
  // Any ended state but done fails with an empty message, so the default error or the connect text
  // is shown.
  if (state != THiscoreServerLibrary::kDone) return Fail("", error, size);
  if (requestKind == kSubmission) return HandleSubmission(reply, error, size, scoreFlag);
  if (requestKind == kScoreDownload) return HandleScores(reply, error, size);
  if (requestKind == kCategoryDownload) return HandleTables(reply, error, size);
  return kReplyHandled;
}

// The message, else the default error, else the text for a service out of
// reach. A player never reads a bare text id: it stands for the game's text
// of it, or for none.
int32_t THiscoreImpl::Fail(const TString& message, char* error, int32_t size) const {
  // For example, "hiscore.error.x" unknown to the string table gives "", which falls to
  // defaultError. If that is empty too, it falls to kUnableToConnect.
  const TString shown = IsTextId(message) ? TextOfId(message) : message;
  const TString& text = !shown.IsEmpty() ? shown : defaultError;
  CopyHiscoreText(text.IsEmpty() ? TString(kUnableToConnect) : text, error, size);
  return kFailed;
}

int32_t THiscoreImpl::HandleSubmission(const THiscoreReply& reply, char* error, int32_t size, bool* scoreFlag) {
  if (!reply.Check(&messageText)) {
    // The remembered account of the player who submitted is dropped, even if the current player
    // has changed since.
    if (reply.NamesInvalidAccount()) accounts.erase(submission.playerName);
    return Fail(messageText, error, size);
  }
  // A medal reply ends here: nothing is marked or saved, and the score flag stays false.
  if (reply.HasMedals()) return kReplyHandled;
  MarkSubmitted();
  Save();
  if (scoreFlag) *scoreFlag = reply.HasScore();
  return kReplyHandled;
}

void THiscoreImpl::MarkSubmitted() {
  // Uses the list named at submission, not the current mode's list. A list that no longer exists
  // marks nothing.
  auto list = localLists.find(submission.listName);
  if (list == localLists.end()) return;
  for (THiscoreRecord& record : list->second.records) {
    for (const auto& [guid, score] : submission.sentRecords) {
      if (record.guid == guid && record.score == score) record.submitted = true;
    }
  }
}

int32_t THiscoreImpl::HandleScores(const THiscoreReply& reply, char* error, int32_t size) {
  // Emptied first, so a failed download leaves no stale entries and no own index.
  downloaded.records.clear();
  ownIndex = kNoOwnEntry;
  if (reply.Check(&messageText) && reply.ReadScores(&downloaded, &ownIndex)) return kReplyHandled;
  // A missing mode outranks having no tables. In any other case the service's message stands.
  if (reply.NamesMissingType()) {
    messageText = kGameModeNotValid;
  } else if (tables.empty()) {
    messageText = kNoCategoriesYet;
  }
  return Fail(messageText, error, size);
}

int32_t THiscoreImpl::HandleTables(const THiscoreReply& reply, char* error, int32_t size) {
  // Emptied first, so after a failed download RequestScores sends no table parameter.
  tables.clear();
  if (reply.Check(&messageText) && reply.ReadTables(&tables)) return kReplyHandled;
  return Fail(messageText, error, size);
}
