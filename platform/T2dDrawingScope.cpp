/*
 * Opens 2D drawing only when the platform has it closed and Begin2d succeeds, and ends only what
 * it opened.
 */
#include "platform/T2dDrawingScope.h"

#include "platform/TPlatform.h"

T2dDrawingScope::T2dDrawingScope(TPlatform* platform)
    : mPlatform(platform), mOpened(platform && !platform->IsIn2d() && platform->Begin2d()) {}

T2dDrawingScope::~T2dDrawingScope() {
  if (mOpened) mPlatform->End2d();
}
