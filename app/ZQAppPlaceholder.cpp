// The viewer logic grows here.
