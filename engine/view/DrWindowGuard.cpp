/*
 * Tests the live-handle set before reading the life number, so the && order keeps a freed window
 * from being dereferenced.
 */
#include "view/DrWindowGuard.h"

#include "base/DrLiveHandles.h"
#include "view/DrWindow.h"

DrWindowGuard::DrWindowGuard(DrWindow& window) : m_window(&window), m_life(window.m_life) {}

bool DrWindowGuard::Alive() const {
    return DrLiveHandles::Contains(m_window, DrLiveKind::Window) && m_window->m_life == m_life;
}

DrWindow* DrWindowGuard::Tagged() const { return Alive() && m_window->HasTag() ? m_window : nullptr; }
