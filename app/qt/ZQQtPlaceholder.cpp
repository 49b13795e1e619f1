// The Qt view layer grows here.
