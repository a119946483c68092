#pragma once
// What the application does with an error that no handler of a window catches: a stop box
// with the error's own text under the application's title. Handlers that the behaviour lets
// fail call it at their outer edge, so that no exception leaves a Qt event.
class Exception;

void ReportGeneralError(const Exception& Error);
