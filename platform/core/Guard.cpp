/*
 * Keeps a nesting count, so Busy() stays true until the outermost scope ends.
 */
#include "platform/core/Guard.h"

namespace engine::detail {
namespace {
int depth = 0;
}  // namespace

BusyScope::BusyScope() { ++depth; }

BusyScope::~BusyScope() { --depth; }

bool BusyScope::Busy() { return depth > 0; }

}  // namespace engine::detail
