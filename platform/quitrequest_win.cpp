#include "platform/quitrequest.h"

#include <QCoreApplication>

// The end-of-session messages reach the application as aboutToQuit.
namespace {
bool came = false;
}

QuitRequest::QuitRequest(std::function<void()> h, QObject* parent) : QObject(parent), handler(std::move(h)) {
    connect(qApp, &QCoreApplication::aboutToQuit, this, [] { came = true; });
}

void QuitRequest::remove() { handler = nullptr; }

QuitRequest::~QuitRequest() { remove(); }

int QuitRequest::received() { return 0; }

bool QuitRequest::requested() { return came; }
