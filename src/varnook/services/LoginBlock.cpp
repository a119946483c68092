/*
 * Keeps one mapping of the named section for the whole process and turns its fields into strings
 * on request. OpenLoginBlock makes the section reachable through section() only when it is open
 * and mapped. The field getters go through read, which looks at the mapped bytes anew on each
 * call.
 */
#include "services/LoginBlock.h"

#include "text/Exception.h"
#include "win/LoginBlockLayout.h"
#include "win/NamedSection.h"

#include <memory>

namespace {

std::unique_ptr<NamedSection>& section() {
    static std::unique_ptr<NamedSection> s;
    return s;
}

QString read(LoginBlockLayout::Field field) {
    const char* block = LoginBlock();
    return block ? LoginBlockLayout::ReadField(block, field) : QString();
}

}  // namespace

bool OpenLoginBlock() {
    if (section())
        return true;
    auto opened =
        std::make_unique<NamedSection>(QString::fromLatin1(LoginBlockLayout::SectionName), LoginBlockLayout::Size);
    if (!opened->IsOpen())
        throw Exception(QStringLiteral("Error creating or open memory mapped file"));
    if (!opened->Map())
        throw Exception(QStringLiteral("Error Mapping the memory file"));
    // Only a section made here gets its status word set; one that already existed keeps what it
    // holds.
    if (opened->Created())
        LoginBlockLayout::WriteStatusWord(opened->Data(), 0);
    // Stored last: a throw above destroys the local object, so section() stays empty and a later
    // call tries again.
    section() = std::move(opened);
    return true;
}

void CloseLoginBlock() { section().reset(); }

void RemoveCreatedLoginBlock() {
    // A host that opened it meanwhile holds it and keeps it.
    NamedSection* own = section().get();
    if (own && own->Created() && own->TryHoldAlone() && own->StillNamed())
        own->Remove();
}

char* LoginBlock() { return section() ? section()->Data() : nullptr; }

bool LoginBlockCreated() { return section() && section()->Created(); }

QString DbPassword() { return read(LoginBlockLayout::DbPassword); }
QString DbAlias() { return read(LoginBlockLayout::DbAlias); }
QString OperatorCode() { return read(LoginBlockLayout::OperatorCode); }
QString OperatorName() { return read(LoginBlockLayout::OperatorName); }
QString RightsUserCode() { return read(LoginBlockLayout::RightsUserCode); }
QString InputMethodName() { return read(LoginBlockLayout::InputMethodName); }
