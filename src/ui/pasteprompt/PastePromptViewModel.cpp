/*
 * Holds one card's text and hands its three buttons to the actions the presenter gave it, turning
 * copied on for each Copy press.
 */
#include "ui/pasteprompt/PastePromptViewModel.h"

#include "core/KeyLabels.h"

PastePromptViewModel::PastePromptViewModel(QString text, Actions actions, OneShotTimers& timers, QObject* parent)
    : QObject(parent), m_text(std::move(text)), m_actions(std::move(actions)), m_timers(timers)
{
}

QString PastePromptViewModel::pasteModifier()
{
    return KeyLabels::pasteModifier();
}

QString PastePromptViewModel::copyTitle() const
{
    return m_copied ? QStringLiteral("Copied!") : QStringLiteral("Copy");
}

QString PastePromptViewModel::copySymbol() const
{
    return m_copied ? QStringLiteral("checkmark") : QStringLiteral("doc.on.doc");
}

void PastePromptViewModel::copy()
{
    if (m_actions.onCopy)
        m_actions.onCopy();
    setCopied(true);
    // Each press keeps its own timer: pressed at 0 s and 1.5 s, the first resets copied at 2 s and
    // the second finds it already false at 3.5 s.
    m_copiedResets.push_back(m_timers.start(copiedDuration, *this, [this] { setCopied(false); }));
}

void PastePromptViewModel::dismiss()
{
    if (m_actions.onDismiss)
        m_actions.onDismiss();
}

void PastePromptViewModel::getFullVersion()
{
    if (m_actions.onGetFullVersion)
        m_actions.onGetFullVersion();
}

void PastePromptViewModel::setCopied(bool copied)
{
    if (m_copied == copied)
        return;
    m_copied = copied;
    Q_EMIT copiedChanged();
}
