// The login-block readers on any 396 bytes, invalid GBK included: every field through the
// module's readers on a real mapped section (in a private runtime directory of this run),
// and through the layout on a heap copy of exactly the block's size, so that a read past
// the block is caught. A crash, a hang or a sanitizer report is a finding.
#include "FuzzCheck.h"

#include "services/LoginBlock.h"
#include "text/Gbk.h"
#include "win/LoginBlockLayout.h"

#include <QByteArray>
#include <QDir>
#include <QFile>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <memory>

namespace {

using LoginBlockLayout::Field;

constexpr Field Fields[]{LoginBlockLayout::DbPassword,     LoginBlockLayout::DbAlias,
                         LoginBlockLayout::OperatorCode,   LoginBlockLayout::OperatorName,
                         LoginBlockLayout::RightsUserCode, LoginBlockLayout::InputMethodName};
constexpr int Size = LoginBlockLayout::Size;

QByteArray& RuntimeDirectory() {
    static QByteArray dir;
    return dir;
}

void RemoveRuntimeDirectory() {
    CloseLoginBlock();
    if (!RuntimeDirectory().isEmpty())
        QDir(QFile::decodeName(RuntimeDirectory())).removeRecursively();
}

void CheckTrimmed(const QString& value) {
    fuzz::Require(value.isEmpty() || (value.front().unicode() > 32 && value.back().unicode() > 32),
                  "a field is trimmed of blanks and control characters");
}

// What a field's text promises about its GBK form.
void CheckGbk(const QString& value, int width) {
    const QString cut = Gbk::truncateToBytes(value, width);
    fuzz::Require(value.startsWith(cut), "the cut text is a prefix");
    fuzz::Require(Gbk::byteLength(cut) <= width, "the cut text fits");
    char scratch[Size] = {};
    const Field field{0, width};
    const bool whole = LoginBlockLayout::WriteField(scratch, field, value);
    fuzz::Require(whole == !LoginBlockLayout::FieldBytes(field, value).isNull(),
                  "WriteField says whether the value was cut");
    CheckTrimmed(LoginBlockLayout::ReadField(scratch, field));
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // In memory where the machine has it, as the user's runtime directory is: every input
    // writes the mapped block, which on a disk may wait for write-back.
    const QByteArray tmp = qEnvironmentVariableIsEmpty("TMPDIR") ? QByteArray("/tmp") : qgetenv("TMPDIR");
    for (const QByteArray& base : {QByteArray("/dev/shm"), tmp}) {
        QByteArray pattern = base + "/nivoral-fuzz-XXXXXX";
        if (mkdtemp(pattern.data())) {
            RuntimeDirectory() = pattern;
            break;
        }
    }
    if (RuntimeDirectory().isEmpty())
        std::abort();
    setenv("XDG_RUNTIME_DIR", RuntimeDirectory().constData(), 1);
    std::atexit(RemoveRuntimeDirectory);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto block = std::make_unique<char[]>(Size);
    std::memset(block.get(), 0, Size);
    std::memcpy(block.get(), data, std::min<size_t>(size, Size));

    for (const Field& f : Fields) {
        const QString value = LoginBlockLayout::ReadField(block.get(), f);
        CheckTrimmed(value);
        CheckGbk(value, f.width);
    }
    LoginBlockLayout::ReadStatusWord(block.get());

    OpenLoginBlock();
    std::memcpy(LoginBlock(), block.get(), Size);
    const QString read[]{DbPassword(), DbAlias(), OperatorCode(), OperatorName(), RightsUserCode(), InputMethodName()};
    for (size_t i = 0; i < std::size(Fields); ++i)
        fuzz::Require(read[i] == LoginBlockLayout::ReadField(block.get(), Fields[i]),
                      "the module reads the field the host wrote");
    return 0;
}
