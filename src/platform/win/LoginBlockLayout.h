#pragma once
// The login block: 396 bytes in the named section "kelVirual" that the host writes
// before it loads a module. Text fields are GBK bytes of fixed width, padded with
// spaces or NULs; bytes not named here belong to the host.
#include <QByteArray>
#include <QString>

namespace LoginBlockLayout {

inline constexpr char SectionName[] = "kelVirual";
inline constexpr int Size = 396;

struct Field {
    int offset;
    int width;
};

inline constexpr Field DbPassword{63, 10};
inline constexpr Field DbAlias{73, 30};
inline constexpr Field OperatorCode{296, 6};
inline constexpr Field OperatorName{302, 8};
inline constexpr Field RightsUserCode{310, 6};
inline constexpr Field InputMethodName{316, 30};
// 32-bit little-endian integer.
inline constexpr int StatusWordOffset = 348;

// The field's whole width decoded from GBK, characters with a code of 32 or below
// removed from both ends.
QString ReadField(const char* block, Field field);
// The value as GBK in the field, cut at a character boundary to the width and padded
// with pad. Returns false when the value had to be cut.
bool WriteField(char* block, Field field, const QString& value, char pad = ' ');
// The field's GBK bytes for value, or a null array when it does not fit the width.
QByteArray FieldBytes(Field field, const QString& value, char pad = ' ');

qint32 ReadStatusWord(const char* block);
void WriteStatusWord(char* block, qint32 value);

}  // namespace LoginBlockLayout
