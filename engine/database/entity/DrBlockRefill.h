// The hook told after a copy replaced a block's entities
// (DrDbBlock::CopyEntitiesFrom with clear first): the references of the
// block's drawing that use it relink what they took from its old entities,
// since their attribute values linked definitions now destroyed. The block
// reference class installs it.
#pragma once

class DrDbBlock;

using DrRefilledBlockHook = void (*)(DrDbBlock& refilled);
void SetRefilledBlockHook(DrRefilledBlockHook hook);
