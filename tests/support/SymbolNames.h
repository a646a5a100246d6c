/*
 * Lists by name every symbol the program's views draw, as one fixed list of strings that is built
 * anew at each call, so callers can go through the names one by one.
 */
#pragma once

#include <QStringList>

// Every symbol name the program's views use: the built-in scenes' and the add-scene sheet's icons,
// the status item's, and those of the popovers, overlays, onboarding, history and settings pages.
inline QStringList symbolNamesInUse()
{
    // The names stand in plain character order, each only once: "1.circle.fill" comes before
    // "app.badge.fill", and "doc.fill" comes before "doc.on.clipboard". A name added for a new
    // view goes in its place in that order, where a repeat would sit next to its twin and show.
    return {
        "1.circle.fill", "2.circle.fill", "3.circle.fill", "app.badge.fill", "app.dashed", "app.fill",
        "arrow.clockwise", "arrow.right", "arrow.up.right.square", "bolt.fill", "book.fill", "bookmark.fill",
        "brain", "brain.head.profile", "character.book.closed", "character.book.closed.fill", "chart.bar.fill",
        "checkmark", "checkmark.circle.fill", "chevron.left", "chevron.left.forwardslash.chevron.right",
        "chevron.right", "circle", "clock", "clock.arrow.circlepath", "cpu.fill", "curlybraces",
        "doc.fill", "doc.on.clipboard", "doc.on.doc", "doc.text.fill", "doc.text.magnifyingglass",
        "ellipsis.circle", "envelope.fill", "exclamationmark.triangle.fill", "eye", "eye.fill", "eye.slash",
        "flag.fill", "folder.fill", "gearshape", "gearshape.fill", "globe", "hand.tap.fill", "heart.fill",
        "info.circle", "info.circle.fill", "key.fill", "keyboard", "keyboard.badge.ellipsis", "keyboard.fill",
        "lightbulb.fill", "list.bullet", "lock.shield.fill", "magnifyingglass", "message.fill", "mic.fill",
        "pencil", "person.2.fill", "plus.circle", "plus.circle.fill", "questionmark.circle.fill",
        "slider.horizontal.3", "sparkles", "speaker.wave.2.fill", "speedometer", "square.and.arrow.down",
        "square.and.arrow.up", "star.fill", "stop.fill", "tag.fill", "text.book.closed", "text.bubble",
        "text.bubble.fill", "text.insert", "text.quote", "trash", "wand.and.stars", "waveform",
        "waveform.circle.fill", "xmark", "xmark.circle", "xmark.circle.fill",
    };
}
