/*
 * Value and null flag change together: both setters store the text and clear the flag, Clear does
 * the reverse. A parameter never set therefore reads as NULL, while one set to empty text does
 * not.
 */
#pragma once
// A named :Name parameter of a statement; values are bound as text (or long text).
#include <QString>

enum class TParamType { ptUnknown, ptString, ptMemo };

class TParam final {
public:
    explicit TParam(QString name) : name_(std::move(name)) {}
    const QString& Name() const { return name_; }
    void SetAsString(const QString& value) {
        value_ = value;
        null_ = false;
        type_ = TParamType::ptString;
    }
    void SetAsMemo(const QString& value) {
        value_ = value;
        null_ = false;
        type_ = TParamType::ptMemo;
    }
    // The type stays: after SetAsMemo and Clear, DataType is still ptMemo.
    void Clear() {
        value_.clear();
        null_ = true;
    }
    const QString& AsString() const { return value_; }
    bool IsNull() const { return null_; }
    TParamType DataType() const { return type_; }

private:
    QString name_;
    QString value_;
    bool null_ = true;
    TParamType type_ = TParamType::ptUnknown;
};
