namespace morvidan {}
