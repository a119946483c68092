/*
 * Translates between codes and captions by searching the choices in order; the first match wins
 * and unmatched values pass through.
 */
#include "core/QueryField.h"

QString QueryField::CodeOf(const QString& value) const {
    for (const QueryChoice& choice : Choices) {
        if (choice.Caption == value)
            return choice.Code;
    }
    return value;
}

QString QueryField::CaptionOf(const QString& value) const {
    for (const QueryChoice& choice : Choices) {
        if (choice.Code == value)
            return choice.Caption;
    }
    return value;
}
