#include "ui/design/DesignAnimations.h"

#include <QPointF>

#include <cmath>
#include <numbers>

namespace {

// A spring of the given response (the period of its undamped swing, in seconds) and damping
// fraction, released at rest one unit away from where it settles.
struct Spring {
    double response;
    double dampingFraction;

    double angularFrequency() const { return 2 * std::numbers::pi / response; }
    double decayRate() const { return dampingFraction * angularFrequency(); }

    // The distance covered after `t` seconds, as a fraction of the whole way.
    double position(double t) const
    {
        const double damped = angularFrequency() * std::sqrt(1 - dampingFraction * dampingFraction);
        return 1 - std::exp(-decayRate() * t) * (std::cos(damped * t) + decayRate() / damped * std::sin(damped * t));
    }

    // Seconds until the swing stays within a thousandth of the way.
    double settlingTime() const { return std::log(1000.0) / decayRate(); }
};

// QEasingCurve takes a plain function, so each spring gets its own instance.
template <int ResponseMs, int DampingPermille> qreal springProgress(qreal progress)
{
    constexpr Spring spring{ResponseMs / 1000.0, DampingPermille / 1000.0};
    const double end = spring.settlingTime();
    // The last thousandth is spread over the run, so that the curve ends exactly where it settles.
    return spring.position(progress * end) + progress * (1 - spring.position(end));
}

template <int ResponseMs, int DampingPermille> AnimationToken springToken()
{
    constexpr Spring spring{ResponseMs / 1000.0, DampingPermille / 1000.0};
    QEasingCurve curve;
    curve.setCustomType(&springProgress<ResponseMs, DampingPermille>);
    return {int(std::lround(spring.settlingTime() * 1000)), curve};
}

QEasingCurve cubicBezier(QPointF first, QPointF second)
{
    QEasingCurve curve(QEasingCurve::BezierSpline);
    curve.addCubicBezierSegment(first, second, QPointF(1, 1));
    return curve;
}

} // namespace

QEasingCurve DesignAnimations::easeInOut()
{
    return cubicBezier(QPointF(0.42, 0), QPointF(0.58, 1));
}

QEasingCurve DesignAnimations::easeOut()
{
    return cubicBezier(QPointF(0, 0), QPointF(0.58, 1));
}

const AnimationToken& DesignAnimations::quick()
{
    static const AnimationToken token{150, easeInOut()};
    return token;
}

const AnimationToken& DesignAnimations::standard()
{
    static const AnimationToken token{300, easeInOut()};
    return token;
}

const AnimationToken& DesignAnimations::smooth()
{
    static const AnimationToken token{400, easeInOut()};
    return token;
}

const AnimationToken& DesignAnimations::spring()
{
    static const AnimationToken token = springToken<400, 700>();
    return token;
}

const AnimationToken& DesignAnimations::springBouncy()
{
    static const AnimationToken token = springToken<500, 600>();
    return token;
}
