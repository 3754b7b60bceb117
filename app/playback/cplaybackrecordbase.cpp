/*
 * Keeps the window base and gives the tool bar's commands empty defaults, so a panel overrides
 * only what it supports.
 */
#include "cplaybackrecordbase.h"

CPlaybackRecordBase::CPlaybackRecordBase(int windowBase, QWidget* parent)
    : QWidget(parent), m_windowBase(windowBase)
{}

void CPlaybackRecordBase::onPlayOrPause(int) {}

void CPlaybackRecordBase::StopPlayback(int) {}

void CPlaybackRecordBase::onPlayRecord(int) {}

void CPlaybackRecordBase::onPlaybackFasted(int) {}

void CPlaybackRecordBase::onPlaybackSlowed(int) {}
