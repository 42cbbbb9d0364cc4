#include "standin/MailStore.h"

#include <algorithm>

namespace standin {

bool MailStore::Holds(int64_t owner, const MailBox& box, const Mail& mail) const {
  const bool received = mail.toid == owner && !mail.removed_to;
  const bool sent = mail.fromid == owner && !mail.removed_from;
  switch (box.kind) {
    case MailBox::Kind::INBOX: return received;
    case MailBox::Kind::OUTBOX: return sent;
    case MailBox::Kind::PARTNER:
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
  return true;
}

int64_t MailStore::Add(Mail mail) {
  mail.fromname = Escape(mail.fromname);
  mail.toname = Escape(mail.toname);
  mail.title = Escape(mail.title);
  mail.text = Escape(mail.text);
  return AddRaw(std::move(mail));
}

int64_t MailStore::AddRaw(Mail mail) {
  mail.id = next_id_++;
  mails_.push_back(std::move(mail));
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
    if (mail->fromid == owner || mail->toid == owner) thread.push_back(mail);
    if (mail->priorid >= mail->id) break;
  }
  return thread;
}

size_t MailStore::InboxCount(int64_t owner) const { return List(owner, MailBox{}).size(); }

bool MailStore::Seeded(int64_t owner) const {
  return std::find(seeded_.begin(), seeded_.end(), owner) != seeded_.end();
}

std::string MailStore::Escape(std::string_view typed) {
  std::string wire;
  wire.reserve(typed.size());
  for (size_t i = 0; i < typed.size(); ++i) {
    const char c = typed[i];
    if (c == '<') {
      wire += "&lt;";
    } else if (c == '>') {
      wire += "&gt;";
    } else if (c == '\r' || c == '\n') {
      if (c == '\r' && i + 1 < typed.size() && typed[i + 1] == '\n') ++i;
      wire += "<br />\r\n";
    } else {
      wire += c;
    }
  }
  return wire;
}

}  // namespace standin
