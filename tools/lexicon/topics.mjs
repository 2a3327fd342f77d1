export const TOPICS = {};
