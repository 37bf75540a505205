// Precompiled header shared by every target: the heavy Qt and standard
// headers that the target can see.
#pragma once
#include <QtCore>
#if __has_include(<QtWidgets>)
#include <QtGui>
#include <QtWidgets>
#endif
#include <memory>
#include <optional>
#include <string>
#include <vector>
