/*
 * Converts stored rows and journal blobs to values and back, without running any SQL.
 * EncodeJournal builds a blob through the Put helpers and DecodeJournal takes it apart through
 * Reader, so the two must change together or saved journals stop reading. DecodeEntryRow reads its
 * columns straight from a statement already standing on a row. Both decoders treat their input as
 * possibly damaged and answer with false and a reason.
 */
#include "engine/store/StoreRows.h"

#include <fmt/format.h>
#include <sqlite3.h>

#include <cfloat>
#include <cmath>
#include <cstring>
#include <limits>

#include "engine/log/MessageText.h"

namespace engine {
namespace {

// DecodeJournal refuses any other first byte, so a changed blob format needs a new number here.
constexpr std::uint8_t kJournalLayout = 1;
// These numbers are on disk and must keep their meaning. kText has to stay the highest, because
// the decoder refuses whatever is above it.
enum Tag : std::uint8_t { kDeleted = 0, kInt = 1, kFloat = 2, kText = 3 };
// No key or text the store takes comes near this; a longer length is damage, not data.
constexpr std::uint64_t kMaxLength = std::uint64_t{1} << 31;

// The length is asked after the text, since fetching the text may convert the column. Using it
// keeps zero bytes inside a text; a null column gives an empty string.
std::string ColumnText(sqlite3_stmt* statement, int column) {
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
  return text ? std::string(text, static_cast<size_t>(sqlite3_column_bytes(statement, column)))
              : std::string();
}

// Seven bits per byte, lowest first, with the top bit set while more follow: 300 becomes AC 02.
// Zero still writes one byte, which is why the test comes last.
void PutLength(std::vector<std::uint8_t>& out, std::uint64_t n) {
  do {
    std::uint8_t byte = n & 0x7f;
    n >>= 7;
    if (n) byte |= 0x80;
    out.push_back(byte);
  } while (n);
}

// Shifting fixes the byte order whatever the machine's own is.
void PutWord(std::vector<std::uint8_t>& out, std::uint32_t word) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(word >> (8 * i)));
}

void PutBytes(std::vector<std::uint8_t>& out, std::string_view bytes) {
  PutLength(out, bytes.size());
  out.insert(out.end(), bytes.begin(), bytes.end());
}

// Reads from a blob, remembering the offset for messages.
struct Reader {
  std::span<const std::uint8_t> blob;
  size_t at = 0;

  // Fails at the end of the blob, after ten bytes that all announce another, or above kMaxLength.
  // The offset has moved even then, so a caller must give up.
  bool Length(std::uint64_t& n) {
    n = 0;
    for (int shift = 0; shift < 64; shift += 7) {
      if (at >= blob.size()) return false;
      const std::uint8_t byte = blob[at++];
      n |= static_cast<std::uint64_t>(byte & 0x7f) << shift;
      if (!(byte & 0x80)) return n <= kMaxLength;
    }
    return false;
  }
  bool Word(std::uint32_t& word) {
    // `at` never passes the blob's end, so this subtraction cannot wrap.
    if (blob.size() - at < 4) return false;
    word = 0;
    for (int i = 0; i < 4; ++i) word |= static_cast<std::uint32_t>(blob[at++]) << (8 * i);
    return true;
  }
  bool Bytes(std::string& out) {
    std::uint64_t n = 0;
    // Compared with what is left rather than as at + n, so a huge length cannot overflow; `out` is
    // untouched on failure.
    if (!Length(n) || n > blob.size() - at) return false;
    out.assign(reinterpret_cast<const char*>(blob.data() + at), static_cast<size_t>(n));
    at += static_cast<size_t>(n);
    return true;
  }
};

}  // namespace

bool DecodeEntryRow(sqlite3_stmt* row, std::string& key, StoreValue& value, std::string& problem) {
  if (sqlite3_column_type(row, 0) != SQLITE_TEXT) {
    key.clear();
    problem = "its key is not a text";
    return false;
  }
  key = ColumnText(row, 0);
  if (sqlite3_column_type(row, 1) != SQLITE_INTEGER) {
    problem = "its kind is not a number";
    return false;
  }
  const std::int64_t kind = sqlite3_column_int64(row, 1);
  if (kind == kStoredInt) {
    const std::int64_t number = sqlite3_column_int64(row, 2);
    // Checked while still 64 bits wide: 2147483648 is refused here instead of turning negative in
    // the cast.
    if (sqlite3_column_type(row, 2) != SQLITE_INTEGER || number < std::numeric_limits<std::int32_t>::min() ||
        number > std::numeric_limits<std::int32_t>::max()) {
      problem = "its int_value is not a 32-bit integer";
      return false;
    }
    value = static_cast<std::int32_t>(number);
    return true;
  }
  if (kind == kStoredFloat) {
    // real_value is the readable form; int_value carries the exact bits, because SQLite stores a NaN
    // as NULL and -0 as 0. The bits win unless real_value was changed to a different number.
    const int type = sqlite3_column_type(row, 3);
    const double number = sqlite3_column_double(row, 3);
    const std::int64_t bits = sqlite3_column_int64(row, 2);
    const bool haveBits = sqlite3_column_type(row, 2) == SQLITE_INTEGER && bits >= 0 && bits <= UINT32_MAX;
    float exact = 0;
    const auto word = static_cast<std::uint32_t>(bits);
    std::memcpy(&exact, &word, sizeof exact);
    // For 0.1f both columns agree and the bits are taken. If real_value was edited to 0.5, the
    // comparison fails and 0.5 is used below. A NaN arrives as NULL and skips the comparison; -0
    // equals 0, so its sign survives from the bits.
    if (haveBits && (type == SQLITE_NULL || static_cast<double>(exact) == number)) {
      value = exact;
      return true;
    }
    // Whole numbers and infinities pass, but a finite 1e39 is refused because it does not fit a
    // float.
    if ((type != SQLITE_FLOAT && type != SQLITE_INTEGER) ||
        (std::isfinite(number) && std::fabs(number) > FLT_MAX)) {
      problem = "its real_value is not a 32-bit float";
      return false;
    }
    value = static_cast<float>(number);
    return true;
  }
  if (kind == kStoredText) {
    if (sqlite3_column_type(row, 4) != SQLITE_TEXT) {
      problem = "its text_value is not a text";
      return false;
    }
    value = ColumnText(row, 4);
    return true;
  }
  problem = fmt::format("its kind {} is unknown", kind);
  return false;
}

// Key "hp" set to the int 7 gives 01 01 02 68 70 07 00 00 00. Only the changes are written:
// clearAll leaves no trace in the blob, and a commit without changes gives the layout byte alone.
void EncodeJournal(const StoreCommit& commit, std::vector<std::uint8_t>& out) {
  out.clear();
  out.push_back(kJournalLayout);
  for (const StoreChange& change : commit.changes) {
    if (!change.value) {
      out.push_back(kDeleted);
      PutBytes(out, change.key);
    } else if (const auto* number = std::get_if<std::int32_t>(change.value)) {
      out.push_back(kInt);
      PutBytes(out, change.key);
      PutWord(out, static_cast<std::uint32_t>(*number));
    } else if (const auto* real = std::get_if<float>(change.value)) {
      out.push_back(kFloat);
      PutBytes(out, change.key);
      std::uint32_t bits = 0;
      // Copying the bits keeps NaN payloads and -0 exactly.
      std::memcpy(&bits, real, sizeof bits);
      PutWord(out, bits);
    } else {
      out.push_back(kText);
      PutBytes(out, change.key);
      PutBytes(out, std::get<std::string>(*change.value));
    }
  }
}

// Changes come out in blob order and a repeated key stays repeated, so a caller applying them in
// turn ends with the newest.
bool DecodeJournal(std::span<const std::uint8_t> blob, std::vector<JournalChange>& out,
                   std::string& problem) {
  out.clear();
  if (blob.empty() || blob[0] != kJournalLayout) {
    problem = blob.empty() ? "it is empty" : fmt::format("its layout {} is unknown", blob[0]);
    return false;
  }
  Reader reader{blob, 1};
  // Each pass consumes at least the tag byte, so the loop ends on any input.
  while (reader.at < blob.size()) {
    const size_t start = reader.at;
    const std::uint8_t tag = blob[reader.at++];
    JournalChange change;
    // The key is named only once it was read, as a failed Bytes leaves it empty.
    auto fault = [&](std::string_view what) {
      problem = fmt::format("the change at byte {}{}: {}", start,
                            change.key.empty() ? "" : fmt::format(" (key \"{}\")", CutForMessage(change.key)),
                            what);
      return false;
    };
    // With higher tags refused here, the switch's default can only be a text.
    if (tag > kText) return fault(fmt::format("its tag {} is unknown", tag));
    if (!reader.Bytes(change.key)) return fault("its key runs past the end");
    std::uint32_t word = 0;
    switch (tag) {
      case kDeleted:
        change.present = false;
        break;
      case kInt:
        if (!reader.Word(word)) return fault("its value runs past the end");
        change.value = static_cast<std::int32_t>(word);
        break;
      case kFloat: {
        if (!reader.Word(word)) return fault("its value runs past the end");
        float real = 0;
        std::memcpy(&real, &word, sizeof real);
        change.value = real;
        break;
      }
      default: {
        std::string text;
        if (!reader.Bytes(text)) return fault("its text runs past the end");
        change.value = std::move(text);
        break;
      }
    }
    // Reached only by a change read in full, so `out` never holds half of one.
    out.push_back(std::move(change));
  }
  return true;
}

}  // namespace engine
