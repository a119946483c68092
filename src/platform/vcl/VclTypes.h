#pragma once
// Enumerations and event types shared by the forms and controls.
#include <QObject>
#include <functional>

// An event handler; Sender is the component that raised the event.
using TNotifyEvent = std::function<void(QObject* Sender)>;

// What closing a window does, chosen by its close handler.
enum class TCloseAction { caNone, caHide, caFree, caMinimize };

// Results of a modal run. A window closed without a result ends its run with mrCancel.
using TModalResult = int;
constexpr TModalResult mrNone = 0;
constexpr TModalResult mrOk = 1;
constexpr TModalResult mrCancel = 2;
constexpr TModalResult mrAbort = 3;
constexpr TModalResult mrRetry = 4;
constexpr TModalResult mrIgnore = 5;
constexpr TModalResult mrYes = 6;
constexpr TModalResult mrNo = 7;

enum class TFormStyle { fsNormal, fsMDIChild, fsStayOnTop };
enum class TFormBorderStyle { bsSizeable, bsDialog, bsSingle, bsNone };
enum class TPosition { poDesigned, poScreenCenter, poOwnerFormCenter };
enum class TWindowState { wsNormal, wsMinimized, wsMaximized };

// Placement of a control inside its parent; see TAlignLayout.
enum class TAlign { alNone, alTop, alBottom, alLeft, alRight, alClient };

enum class TBevelCut { bvNone, bvLowered, bvRaised };
