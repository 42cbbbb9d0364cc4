/*
 * Keeps the records in memory and mirrors them to one sealed file. The first use of a record reads
 * and unseals that file through Opened; a change is made on a copy, sealed in Commit and, once
 * that succeeds, swapped in and handed to the writer thread through pending_. The mutex guards
 * what the two threads share: pending_, writing_, failed_ and closing_. The map in records_ is
 * used without it, so Load, Save and Remove must not overlap.
 */
#include "runtime/device/RecordStore.h"

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <utility>

#include "runtime/device/AtomicFile.h"

namespace rt {

namespace {

// The file: magic and version, the nonce, the sealed records, the tag that proves them whole.
constexpr uint8_t MAGIC[] = {'V', 'L', 'M', 'R', 'S', 1};
constexpr size_t NONCE_BYTES = 12;
constexpr size_t TAG_BYTES = 16;
// What a file holds besides the records: 6 + 12 + 16 = 34 bytes. An empty store still seals its
// 4-byte count, which makes 38.
constexpr size_t OVERHEAD = sizeof MAGIC + NONCE_BYTES + TAG_BYTES;
constexpr const char* STORE_FILE = "records.bin";
constexpr const char* KEY_FILE = "records.key";

struct CipherFree {
  void operator()(EVP_CIPHER_CTX* ctx) const { EVP_CIPHER_CTX_free(ctx); }
};
using Cipher = std::unique_ptr<EVP_CIPHER_CTX, CipherFree>;

// Lowest byte first, whatever the machine's own order: 300 is stored as 2C 01 00 00. Reader::U32
// is the counterpart.
void PutU32(std::vector<uint8_t>& out, size_t value) {
  for (int shift = 0; shift < 32; shift += 8) out.push_back(uint8_t(value >> shift));
}

// Reads the plain records: a count, then each key and record with its length in front.
class Reader {
 public:
  explicit Reader(std::span<const uint8_t> bytes) : bytes_(bytes) {}
  bool U32(size_t& value) {
    if (bytes_.size() < 4) return false;
    value = size_t(bytes_[0]) | size_t(bytes_[1]) << 8 | size_t(bytes_[2]) << 16 | size_t(bytes_[3]) << 24;
    bytes_ = bytes_.subspan(4);
    return true;
  }
  // Hands out a view into the reader's buffer, not a copy, so it must be used before that buffer
  // goes. A length beyond what is left fails and consumes nothing.
  bool Bytes(size_t count, std::span<const uint8_t>& out) {
    if (bytes_.size() < count) return false;
    out = bytes_.first(count);
    bytes_ = bytes_.subspan(count);
    return true;
  }
  bool AtEnd() const { return bytes_.empty(); }

 private:
  std::span<const uint8_t> bytes_;
};

}  // namespace

RecordStore::RecordStore(std::filesystem::path file, const StoreKeyBytes& key) : file_(std::move(file)), key_(key) {}

RecordStore::~RecordStore() {
  {
    // Set under the mutex so that the writer cannot miss it between testing its condition and
    // falling asleep.
    std::lock_guard lock(mutex_);
    closing_ = true;
  }
  changed_.notify_all();
  // The writer first writes what is still pending. There is no thread to join when nothing was
  // ever committed.
  if (writer_.joinable()) writer_.join();
}

std::unique_ptr<RecordStore> RecordStore::ForUser(const std::filesystem::path& data_folder, StoreKey::Keeper keeper) {
  auto key = StoreKey::Obtain(data_folder / KEY_FILE, keeper);
  if (!key) return nullptr;
  return std::make_unique<RecordStore>(data_folder / STORE_FILE, *key);
}

std::optional<std::vector<uint8_t>> RecordStore::Load(std::string_view key) {
  if (key.empty()) return std::nullopt;
  const Records& records = Opened();
  auto it = records.find(key);
  if (it == records.end()) return std::nullopt;
  return it->second;
}

bool RecordStore::Save(std::string_view key, std::span<const uint8_t> record) {
  if (key.empty() || key.size() > MAX_KEY_BYTES) return false;
  // A copy is changed, so that a seal that fails in Commit leaves the records in memory as they
  // were.
  Records records = Opened();
  records[std::string(key)] = std::vector<uint8_t>(record.begin(), record.end());
  return Commit(std::move(records));
}

bool RecordStore::Remove(std::string_view key) {
  if (key.empty()) return false;
  Records records = Opened();
  auto it = records.find(key);
  if (it == records.end()) return true;
  records.erase(it);
  return Commit(std::move(records));
}

RecordStore::Records& RecordStore::Opened() {
  if (records_) return *records_;
  // Filled before the file is read: a missing or damaged file then counts as opened, and later
  // calls do not read it again.
  records_.emplace();
  AtomicFile::ClearStaleTemporaries(file_);  // left by a run that was killed while it wrote
  auto sealed = AtomicFile::Read(file_, MAX_FILE_BYTES);
  if (!sealed) return *records_;  // no store yet
  if (auto records = Unseal(*sealed)) {
    records_ = std::move(*records);
  } else {
    std::fprintf(stderr, "device: %s is damaged or was sealed with another key; it reads as empty\n", file_.c_str());
  }
  return *records_;
}

bool RecordStore::Commit(Records records) {
  auto sealed = Seal(records);
  if (!sealed || sealed->size() > MAX_FILE_BYTES) return false;
  records_ = std::move(records);
  bool failed = false;
  {
    std::lock_guard lock(mutex_);
    // Takes a failure left by an earlier write and clears it. The result of this call therefore
    // tells of that write, as the one queued here has not run yet.
    failed = std::exchange(failed_, false);
    // May replace a store still waiting to be written; nothing is lost, since each sealed store
    // holds all the records.
    pending_ = std::move(*sealed);
    // Started by the first commit, so a store that is only read has no thread.
    if (!writer_.joinable()) writer_ = std::thread([this] { WriteSealed(); });
  }
  changed_.notify_all();
  return !failed;
}

bool RecordStore::Flush() {
  std::unique_lock lock(mutex_);
  // Both are needed: the writer empties pending_ before it goes to the disk, and writing_ covers
  // the time until it is done.
  changed_.wait(lock, [this] { return !pending_ && !writing_; });
  return !failed_;
}

void RecordStore::WriteSealed() {
  std::unique_lock lock(mutex_);
  for (;;) {
    changed_.wait(lock, [this] { return pending_ || closing_; });
    // Pending data is looked at before closing, so the last save is still written when the store
    // goes away.
    if (!pending_) return;
    std::vector<uint8_t> sealed = std::move(*pending_);
    pending_.reset();
    writing_ = true;
    // Unlocked during the write, so that a save can queue the next store meanwhile without waiting
    // for the disk.
    lock.unlock();
    const bool written = AtomicFile::Write(file_, sealed);
    if (!written) std::fprintf(stderr, "device: %s could not be written; the next save tries again\n", file_.c_str());
    lock.lock();
    writing_ = false;
    if (!written) failed_ = true;
    changed_.notify_all();
  }
}

std::optional<std::vector<uint8_t>> RecordStore::Seal(const Records& records) const {
  std::vector<uint8_t> plain;
  PutU32(plain, records.size());
  for (const auto& [key, record] : records) {
    PutU32(plain, key.size());
    plain.insert(plain.end(), key.begin(), key.end());
    PutU32(plain, record.size());
    plain.insert(plain.end(), record.begin(), record.end());
  }
  // Checked before encrypting, which also keeps the sizes well within the int that OpenSSL takes.
  if (plain.size() + OVERHEAD > MAX_FILE_BYTES) return std::nullopt;
  std::vector<uint8_t> out(std::begin(MAGIC), std::end(MAGIC));
  out.resize(sizeof MAGIC + NONCE_BYTES + plain.size() + TAG_BYTES);
  uint8_t* nonce = out.data() + sizeof MAGIC;
  uint8_t* body = nonce + NONCE_BYTES;
  int len = 0;
  Cipher ctx(EVP_CIPHER_CTX_new());
  // GCM must not use a nonce twice with one key, so each seal draws a new one. The magic goes in
  // with no output buffer: it is authenticated but not encrypted, and a changed version byte would
  // fail the tag. The body is as long as the plain text, so the tag starts right after it.
  const bool ok = ctx && RAND_bytes(nonce, NONCE_BYTES) == 1 &&
                  EVP_EncryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, key_.data(), nonce) == 1 &&
                  EVP_EncryptUpdate(ctx.get(), nullptr, &len, MAGIC, sizeof MAGIC) == 1 &&
                  EVP_EncryptUpdate(ctx.get(), body, &len, plain.data(), int(plain.size())) == 1 &&
                  EVP_EncryptFinal_ex(ctx.get(), body + len, &len) == 1 &&
                  EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_GET_TAG, TAG_BYTES, body + plain.size()) == 1;
  OPENSSL_cleanse(plain.data(), plain.size());
  if (!ok) return std::nullopt;
  return out;
}

std::optional<RecordStore::Records> RecordStore::Unseal(std::span<const uint8_t> sealed) const {
  // The size test comes first: it keeps the comparison in bounds and the subtraction below from
  // wrapping.
  if (sealed.size() < OVERHEAD || std::memcmp(sealed.data(), MAGIC, sizeof MAGIC) != 0) return std::nullopt;
  const uint8_t* nonce = sealed.data() + sizeof MAGIC;
  // For the 38 bytes of an empty store, the body is the 4 bytes from offset 18, and the last 16
  // are the tag.
  const auto body = sealed.subspan(sizeof MAGIC + NONCE_BYTES, sealed.size() - OVERHEAD);
  std::vector<uint8_t> tag(body.end(), sealed.end());
  std::vector<uint8_t> plain(body.size());
  int len = 0;
  Cipher ctx(EVP_CIPHER_CTX_new());
  // The tag must be set before the final call, which compares it; the plain bytes are not parsed
  // until that has succeeded.
  const bool ok = ctx && EVP_DecryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, key_.data(), nonce) == 1 &&
                  EVP_DecryptUpdate(ctx.get(), nullptr, &len, MAGIC, sizeof MAGIC) == 1 &&
                  EVP_DecryptUpdate(ctx.get(), plain.data(), &len, body.data(), int(body.size())) == 1 &&
                  EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_TAG, TAG_BYTES, tag.data()) == 1 &&
                  EVP_DecryptFinal_ex(ctx.get(), plain.data() + len, &len) == 1;
  if (!ok) return std::nullopt;
  Reader reader(plain);
  Records records;
  size_t count = 0;
  if (!reader.U32(count)) return std::nullopt;
  for (size_t i = 0; i < count; ++i) {
    size_t key_len = 0, record_len = 0;
    std::span<const uint8_t> key, record;
    if (!reader.U32(key_len) || !reader.Bytes(key_len, key) || !reader.U32(record_len) ||
        !reader.Bytes(record_len, record)) {
      return std::nullopt;
    }
    records[std::string(key.begin(), key.end())] = std::vector<uint8_t>(record.begin(), record.end());
  }
  // Bytes left over after the counted records make the whole file invalid.
  if (!reader.AtEnd()) return std::nullopt;
  OPENSSL_cleanse(plain.data(), plain.size());
  return records;
}

}  // namespace rt
