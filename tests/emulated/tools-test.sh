#!/usr/bin/env bash
# The system's own tools against the emulated camera (run by
# scripts/with-emulated-camera): GStreamer's device monitor finds it by its
# USB pair with YUY2 and JPEG caps, v4l2src streams both formats, a control
# written by one process is read back by another, and v4l2-compliance passes
# all but the checks the emulation cannot give.
set -uo pipefail
status=0
fail() { echo "FAILED: $*"; status=1; }

monitor="$(timeout 20 gst-device-monitor-1.0 Video/Source 2>&1)"
for want in 'device.vendor.id = c0de' 'device.product.id = 0a01' 'format=YUY2' 'image/jpeg' \
            'device.serial = Corvanta_Mivo-CAM_MV2301A0001' 'device.path = /dev/video0'; do
  grep -qF "$want" <<<"$monitor" || fail "device monitor: no '$want'"
done
# The metadata node offers no capture format: it is no camera of its own.
grep -qF 'device.path = /dev/video1' <<<"$monitor" && fail "device monitor lists the metadata node"

for caps in 'video/x-raw,format=YUY2,width=1280,height=720' 'image/jpeg,width=2592,height=1944'; do
  timeout 30 gst-launch-1.0 -q v4l2src device=/dev/video0 num-buffers=10 ! "$caps" ! fakesink \
    || fail "streaming $caps"
done

timeout 10 v4l2-ctl -d /dev/video0 -c brightness=17 || fail "v4l2-ctl -c brightness"
[ "$(timeout 10 v4l2-ctl -d /dev/video0 -C brightness)" = "brightness: 17" ] || fail "brightness read back"
timeout 10 v4l2-ctl -d /dev/video0 -c auto_exposure=1 -c exposure_time_absolute=100 || fail "manual exposure"
timeout 10 v4l2-ctl -d /dev/video0 -c auto_exposure=3 || fail "automatic exposure"

# v4l2-compliance: every check passes except these, each named with why:
#   unlimited opens        the preload shim refuses a 41st open video
#                          descriptor (umockdev 0.17 aborts at 50)
#   VIDIOC_DQEVENT         select() never reports an exception (POLLPRI) on an
#                          emulated node, so control events are not signalled
expected_failures='unlimited opens|VIDIOC_\(UN\)SUBSCRIBE_EVENT/DQEVENT'
report="$(timeout 60 v4l2-compliance -d /dev/video0 2>&1)"
echo "$report" | tail -n 3
unexpected="$(grep -E ': FAIL' <<<"$report" | grep -vE "$expected_failures")"
[ -z "$unexpected" ] || fail "v4l2-compliance: $unexpected"
exit $status
