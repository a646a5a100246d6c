pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import Sondrel

// The first-run wizard, 520 by 520: the progress dots, the page of the current step, and the
// navigation row. The host makes it over a new OnboardingViewModel for each onboarding window and
// closes the window when the model announces completed().
Rectangle {
    id: wizard

    required property OnboardingViewModel model
    // Set once the first page is on screen; later pages fade in.
    property bool appeared: false

    objectName: "onboardingView"
    implicitWidth: 520
    implicitHeight: 520
    color: DesignSystem.Colors.backgroundPrimary

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        Row {
            objectName: "progressIndicator"
            Layout.alignment: Qt.AlignHCenter
            Layout.topMargin: 20
            Layout.bottomMargin: 12
            spacing: 8

            Repeater {
                model: wizard.model.progress

                Rectangle {
                    required property bool isFilled
                    required property bool isCurrent

                    objectName: "progressDot"
                    width: 8
                    height: 8
                    radius: 4
                    color: isFilled ? DesignSystem.Colors.primary
                                    : Color.opacity(DesignSystem.Colors.textSecondary, 0.3)
                    scale: isCurrent ? 1.2 : 1.0

                    Behavior on color {
                        ColorAnimation {
                            duration: DesignSystem.Animations.spring.duration
                            easing: DesignSystem.Animations.spring.easing
                        }
                    }
                    Behavior on scale {
                        NumberAnimation {
                            duration: DesignSystem.Animations.spring.duration
                            easing: DesignSystem.Animations.spring.easing
                        }
                    }
                }
            }
        }

        Loader {
            id: stepContent

            // Each step's page, by the step's raw value.
            readonly property list<url> pages: [Qt.resolvedUrl("WelcomeStep.qml"), Qt.resolvedUrl("FeaturesStep.qml"),
                Qt.resolvedUrl("APISetupStep.qml"), Qt.resolvedUrl("PermissionsStep.qml"),
                Qt.resolvedUrl("CompleteStep.qml")]

            // A page is built anew at every change of step.
            function show() {
                setSource(pages[wizard.model.currentStep], {
                    "model": wizard.model
                });
            }

            objectName: "stepContent"
            Layout.fillWidth: true
            Layout.fillHeight: true
            Component.onCompleted: show()
            onLoaded: {
                if (wizard.appeared) {
                    stepFade.restart();
                } else {
                    // The first page is on screen: the wizard has appeared.
                    wizard.appeared = true;
                    wizard.model.appear();
                }
            }

            Connections {
                target: wizard.model

                function onCurrentStepChanged() {
                    stepContent.show();
                }
            }

            NumberAnimation {
                id: stepFade

                target: stepContent.item
                property: "opacity"
                from: 0
                to: 1
                duration: DesignSystem.Animations.smooth.duration
                easing: DesignSystem.Animations.smooth.easing
            }
        }

        Rectangle {
            objectName: "navigationButtons"
            Layout.fillWidth: true
            implicitHeight: navigation.implicitHeight + 32
            color: DesignSystem.Colors.backgroundPrimary

            RowLayout {
                id: navigation

                x: 32
                y: 16
                width: parent.width - 64
                spacing: 8

                T.AbstractButton {
                    objectName: "backButton"
                    visible: wizard.model.showsBack
                    focusPolicy: Qt.NoFocus
                    leftPadding: 16
                    rightPadding: 16
                    topPadding: 10
                    bottomPadding: 10
                    implicitWidth: implicitContentWidth + leftPadding + rightPadding
                    implicitHeight: implicitContentHeight + topPadding + bottomPadding
                    contentItem: Row {
                        spacing: 8

                        SymbolIcon {
                            anchors.verticalCenter: parent.verticalCenter
                            name: "chevron.left"
                            size: 14
                            color: DesignSystem.Colors.textSecondary
                        }
                        Text {
                            objectName: "backLabel"
                            anchors.verticalCenter: parent.verticalCenter
                            text: "Back"
                            textFormat: Text.PlainText
                            font.pixelSize: 14
                            font.weight: Font.Medium
                            color: DesignSystem.Colors.textSecondary
                        }
                    }
                    onClicked: wizard.model.goBack()
                }

                Item {
                    Layout.fillWidth: true
                }

                T.AbstractButton {
                    objectName: "skipButton"
                    visible: wizard.model.showsSkip
                    Layout.rightMargin: 12
                    focusPolicy: Qt.NoFocus
                    implicitWidth: implicitContentWidth
                    implicitHeight: implicitContentHeight
                    contentItem: Text {
                        objectName: "skipLabel"
                        text: "Skip for now"
                        textFormat: Text.PlainText
                        font.pixelSize: 14
                        color: DesignSystem.Colors.textSecondary
                    }
                    onClicked: wizard.model.goNext()
                }

                T.AbstractButton {
                    objectName: "mainButton"
                    focusPolicy: Qt.NoFocus
                    leftPadding: 24
                    rightPadding: 24
                    topPadding: 12
                    bottomPadding: 12
                    implicitWidth: implicitContentWidth + leftPadding + rightPadding
                    implicitHeight: implicitContentHeight + topPadding + bottomPadding
                    contentItem: Row {
                        spacing: 8

                        Text {
                            objectName: "mainLabel"
                            anchors.verticalCenter: parent.verticalCenter
                            text: wizard.model.mainButtonText
                            textFormat: Text.PlainText
                            font.pixelSize: 14
                            font.weight: Font.DemiBold
                            color: "white"
                        }
                        SymbolIcon {
                            objectName: "mainChevron"
                            anchors.verticalCenter: parent.verticalCenter
                            visible: wizard.model.mainButtonShowsChevron
                            name: "chevron.right"
                            size: 14
                            color: "white"
                        }
                    }
                    background: Rectangle {
                        radius: 10
                        color: DesignSystem.Colors.primary
                    }
                    onClicked: wizard.model.pressMainButton()
                }
            }
        }
    }
}
