/*
 * Keeps all mails in one vector in the order they were added, and answers each box, count and
 * thread by filtering it for one owner; no box is stored by itself. Open fills the vector from the
 * JSON file, and every change ends in Save, which writes the whole state anew unless Batch is
 * holding writes back. Lists, finds and threads hand out pointers into the vector, so a caller
 * must drop them before the next mail is added, which may move the elements.
 */
#include "standin/MailStore.h"

#include <algorithm>
#include <cstdio>

#include <nlohmann/json.hpp>

#include "runtime/codec/Bytes.h"
#include "runtime/device/AtomicFile.h"
#include "standin/DamagedFile.h"
#include "standin/MailEscape.h"

namespace standin {

namespace {

nlohmann::json ToJson(const Mail& m) {
  return {{"id", m.id},
          {"fromid", m.fromid},
          {"toid", m.toid},
          {"fromname", m.fromname},
          {"toname", m.toname},
          {"title", m.title},
          {"text", m.text},
          {"time", m.time},
          {"priorid", m.priorid},
          {"read", m.read},
          {"sender_read", m.sender_read},
          {"removed_to", m.removed_to},
          {"removed_from", m.removed_from}};
}

// A mail without its id or either party throws here, which makes Open treat the whole file as
// damaged. The other fields fall back to a default when absent, but a value of the wrong type
// throws too.
Mail MailOf(const nlohmann::json& j) {
  Mail m;
  m.id = j.at("id").get<int64_t>();
  m.fromid = j.at("fromid").get<int64_t>();
  m.toid = j.at("toid").get<int64_t>();
  m.fromname = j.value("fromname", "");
  m.toname = j.value("toname", "");
  m.title = j.value("title", "");
  m.text = j.value("text", "");
  m.time = j.value("time", "");
  m.priorid = j.value("priorid", int64_t{0});
  m.read = j.value("read", false);
  m.sender_read = j.value("sender_read", true);
  m.removed_to = j.value("removed_to", false);
  m.removed_from = j.value("removed_from", false);
  return m;
}

}  // namespace

std::optional<MailStore> MailStore::Open(const std::filesystem::path& file, std::string* error, std::string* notice) {
  MailStore store;
  store.file_ = file;
  rt::AtomicFile::ClearStaleTemporaries(file);  // left by a run that was killed while it wrote
  std::string damage;
  if (auto bytes = rt::AtomicFile::Read(file, MAX_FILE_BYTES)) {
    try {
      const auto json = nlohmann::json::parse(bytes->begin(), bytes->end());
      for (const auto& m : json.at("mails")) store.mails_.push_back(MailOf(m));
      for (const auto& o : json.value("seeded", nlohmann::json::array())) store.seeded_.push_back(o.get<int64_t>());
      store.next_id_ = json.value("next_id", int64_t{1});
    } catch (const nlohmann::json::exception& e) {
      damage = e.what();
    }
  } else if (DamagedFile::TooLarge(file, MAX_FILE_BYTES)) {
    damage = "larger than 64 MiB";
  } else if (std::filesystem::exists(file)) {
    // The file is there but could not be read. Starting empty would let the next Save replace mail
    // that may still be good, so opening fails instead.
    if (error) *error = file.string() + ": cannot read the mail (missing access)";
    return std::nullopt;
  }
  if (!damage.empty()) {
    const std::optional<std::string> line = DamagedFile::SetAside(file, "mail", damage);
    if (!line) {
      if (error) *error = file.string() + ": damaged mail that cannot be set aside: " + damage;
      return std::nullopt;
    }
    if (notice) *notice = *line;
    // The exception may have come after some mails were taken in, so the half-filled store is
    // dropped for an empty one on the same path.
    MailStore fresh;
    fresh.file_ = file;
    return fresh;
  }
  // An id must not be given twice, even if the stored counter is missing or behind: with next_id 1
  // and mails 4 and 7, the next id becomes 8.
  for (const Mail& m : store.mails_) store.next_id_ = std::max(store.next_id_, m.id + 1);
  return store;
}

// Each change inside still calls Save, which returns at once while the flag is set. The flag is no
// counter, so a nested Batch would end the holding back early.
void MailStore::Batch(const std::function<void()>& changes) {
  batching_ = true;
  changes();
  batching_ = false;
  Save();
}

void MailStore::Save() const {
  if (file_.empty() || batching_) return;
  nlohmann::json mails = nlohmann::json::array();
  for (const Mail& m : mails_) mails.push_back(ToJson(m));
  const nlohmann::json json = {{"next_id", next_id_}, {"seeded", seeded_}, {"mails", mails}};
  if (rt::AtomicFile::Write(file_, rt::AsBytes(json.dump(1)))) return;
  // The change stays in memory, and since Save writes the whole state, the next write that
  // succeeds carries it too.
  ++failed_writes_;
  std::fprintf(stderr, "%s: cannot write the mail\n", file_.string().c_str());
}

void MailStore::MarkSeeded(int64_t owner) {
  seeded_.push_back(owner);
  Save();
}

bool MailStore::Holds(int64_t owner, const MailBox& box, const Mail& mail) const {
  const bool received = mail.toid == owner && !mail.removed_to;
  const bool sent = mail.fromid == owner && !mail.removed_from;
  switch (box.kind) {
    case MailBox::Kind::INBOX: return received;
    case MailBox::Kind::OUTBOX: return sent;
    case MailBox::Kind::PARTNER:
      // Without this case, mails that the owner sent to id 0 would be listed among the game's own.
      if (box.partner == 0) return received && mail.fromid == 0;
      return (received && mail.fromid == box.partner) || (sent && mail.toid == box.partner);
  }
  return false;
}

std::vector<const Mail*> MailStore::List(int64_t owner, const MailBox& box) const {
  std::vector<const Mail*> mails;
  for (auto it = mails_.rbegin(); it != mails_.rend(); ++it)
    if (Holds(owner, box, *it)) mails.push_back(&*it);
  return mails;
}

bool MailStore::ReadBy(const Mail& mail, int64_t owner) {
  if (mail.toid == owner) return mail.read;
  return mail.sender_read;
}

bool MailStore::Set(int64_t owner, const MailBox& box, int64_t id, int flag) {
  auto it = std::find_if(mails_.begin(), mails_.end(), [id](const Mail& m) { return m.id == id; });
  if (it == mails_.end() || !Holds(owner, box, *it)) return false;
  // A mail to oneself sits in both boxes; the box named says which copy is meant.
  const bool recipient = it->toid == owner && (box.kind != MailBox::Kind::OUTBOX || it->fromid != owner);
  if (flag == 1) {
    (recipient ? it->read : it->sender_read) = true;
  } else if (flag == 2) {
    (recipient ? it->removed_to : it->removed_from) = true;
  } else {
    return false;
  }
  Save();
  return true;
}

int64_t MailStore::Add(Mail mail) {
  mail.fromname = EscapeMailText(mail.fromname);
  mail.toname = EscapeMailText(mail.toname);
  mail.title = EscapeMailText(mail.title);
  mail.text = EscapeMailText(mail.text);
  return AddRaw(std::move(mail));
}

int64_t MailStore::AddRaw(Mail mail) {
  mail.id = next_id_++;
  mails_.push_back(std::move(mail));
  Save();
  return mails_.back().id;
}

const Mail* MailStore::Find(int64_t id) const {
  auto it = std::find_if(mails_.begin(), mails_.end(), [id](const Mail& m) { return m.id == id; });
  return it == mails_.end() ? nullptr : &*it;
}

std::vector<const Mail*> MailStore::Thread(int64_t owner, int64_t priorid) const {
  std::vector<const Mail*> thread;
  // Ids only ever point back, so the walk ends; the bound keeps a damaged chain short.
  for (const Mail* mail = Find(priorid); mail && thread.size() < mails_.size(); mail = Find(mail->priorid)) {
    // A mail between others is left out, but the walk still passes through it. With links from 9
    // to 6 to 2 to 0 it visits 9, 6 and 2, then ends because new ids start at 1 and Find(0) gives
    // null.
    if (mail->fromid == owner || mail->toid == owner) thread.push_back(mail);
    if (mail->priorid >= mail->id) break;
  }
  return thread;
}

size_t MailStore::InboxCount(int64_t owner) const { return List(owner, MailBox{}).size(); }

bool MailStore::Seeded(int64_t owner) const {
  return std::find(seeded_.begin(), seeded_.end(), owner) != seeded_.end();
}

}  // namespace standin
